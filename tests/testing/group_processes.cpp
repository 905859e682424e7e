/*
 * Lists the live processes of one process group by reading each stat file under /proc, leaving out
 * zombies and entries without a readable stat.
 */
#include "testing/group_processes.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "testing/file_text.h"

namespace tavrix::testing {

std::vector<GroupProcess> group_processes(pid_t group) {
  std::vector<GroupProcess> found;
  const long ticks = ::sysconf(_SC_CLK_TCK);
  const long page = ::sysconf(_SC_PAGESIZE);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string stat = file_text(entry.path() / "stat");
    // The name stands in parentheses and may hold spaces and parentheses itself.
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > stat.size()) continue;
    // The words after the name start at the third stat field, so f[n] is field n + 3: f[2] is the
    // process group, f[11] and f[12] are user and system ticks, f[21] is resident pages. With
    // 4096-byte pages, 2560 pages give 10 MB.
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    if (f.size() < 22 || f[0] == "Z" || std::stol(f[2]) != group) continue;
    GroupProcess p;
    p.pid = std::stoi(entry.path().filename().string());
    p.name = stat.substr(open + 1, close - open - 1);
    p.cpu_seconds = static_cast<double>(std::stol(f[11]) + std::stol(f[12])) / static_cast<double>(ticks);
    p.rss_mb = static_cast<double>(std::stol(f[21]) * page) / 1048576.0;
    found.push_back(std::move(p));
  }
  return found;
}

}  // namespace tavrix::testing

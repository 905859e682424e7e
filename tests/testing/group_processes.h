// The live processes of a process group, as /proc tells it.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace tavrix::testing {

struct GroupProcess {
  pid_t pid = 0;
  std::string name;  // the command name, as ps shows it (at most 15 characters)
  double cpu_seconds = 0;
  double rss_mb = 0;
};

// Zombies left out.
std::vector<GroupProcess> group_processes(pid_t group);

}  // namespace tavrix::testing

// Backup and import of a project with a 200 MB database and 2,000 files, beside the zip tool
// packing (zip -r) and unpacking (unzip) the same tree in the same run.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/event_sink.h"
#include "project/backup.h"
#include "project/import.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tavrix;

// Generates a project tree and an SQLite database from a seeded generator, times zip and unzip on
// them through the shell, then times backup_project and import_project on the same data. The
// import reads the package the backup has just written, so that order is fixed. Any failed step
// throws to main, which prints the message, removes the work folder and returns 1.
constexpr int kFiles = 2000;
// 200 * 1048576 = 209,715,200 bytes of row text; the database file itself comes out somewhat
// larger.
constexpr std::size_t kDatabaseBytes = 200u << 20;

// Words from a small vocabulary: text that compresses about as well as project files do.
std::string text_of(std::mt19937& random, std::size_t bytes) {
  static const char* const words[] = {"tag", "value", "pump", "\"id\":", "12.5", "boiler", "온도", "압력",
                                      "{", "}", "[", "]", "true", "false", "0", "setpoint", "zone", "\n"};
  std::string out;
  // The length is tested before a piece is added, so the text may run over. The longest piece is
  // 15 bytes ("setpoint", a space, five digits, a comma), which puts the result at most 14 bytes
  // past the request.
  while (out.size() < bytes) {
    out += words[random() % std::size(words)];
    out += ' ';
    out += std::to_string(random() % 100000);
    out += ',';
  }
  return out;
}

// The generator is taken by reference and keeps advancing, so rows differ from one another and
// from the page files written before.
void make_database(const fs::path& db, std::mt19937& random) {
  fs::create_directories(db.parent_path());
  sqlite3* conn = nullptr;
  if (sqlite3_open(db.c_str(), &conn) != SQLITE_OK) throw std::runtime_error("cannot create database");
  sqlite3_exec(conn, "PRAGMA journal_mode=WAL; CREATE TABLE history(id INTEGER PRIMARY KEY, row TEXT); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(conn, "INSERT INTO history(row) VALUES(?)", -1, &insert, nullptr);
  // Counts the nominal 1000 bytes a row, not its real length, which gives 209,716 rows.
  for (std::size_t written = 0; written < kDatabaseBytes; written += 1000) {
    const std::string row = text_of(random, 1000);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on the lifetime of row.
    sqlite3_bind_text(insert, 1, row.data(), static_cast<int>(row.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // A stepped statement has to be reset before it can be bound and run again.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // The checkpoint moves the rows from the write-ahead log into scada.db and empties the log. The
  // zip tool is given that one file, so rows left in the log would be missing from its package.
  sqlite3_exec(conn, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(conn);
}

// Stands in for both file dialogs and answers at once with a preset path, so no user is needed and
// the waiting time of a dialog stays out of the figures.
class FixedDialog : public project::SaveDialog, public project::OpenDialog {
 public:
  explicit FixedDialog(fs::path answer) : answer_(std::move(answer)) {}
  std::optional<fs::path> ask_save_file(const project::SaveDialogRequest&) override { return answer_; }
  std::optional<fs::path> ask_open_file(const project::SaveDialogRequest&) override { return answer_; }

 private:
  fs::path answer_;
};

// An exception from run passes straight through, so a failed step yields no time.
template <class F>
double seconds(F&& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace

int main() {
  const fs::path work = tavrix::bench::make_run_folder("tavrix-bench-backup");
  if (work.empty()) return 1;
  tavrix::bench::use_as_home(work);  // Documents is work/Documents

  try {
    // The tree the zip tool packs: the project folder and its database folder, side by side.
    const fs::path tree = work / "tree";
    const fs::path plant = tree / "Plant";
    // The fixed seed repeats the same sequence of random numbers in each run, which keeps runs
    // comparable.
    std::mt19937 random(42);
    for (int i = 0; i < kFiles; ++i) {
      // Spreads the pages over 20 folders, 100 in each: page 45 lands in folder5/page45.json.
      const fs::path file = plant / ("folder" + std::to_string(i % 20)) / ("page" + std::to_string(i) + ".json");
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << text_of(random, 2000 + random() % 8000);
    }
    // Lies under work/share, which use_as_home has set as XDG_DATA_HOME. The backup request below
    // carries the project's folder and name but no database path.
    const fs::path db = work / "share/com.tavrix.scada/data/Plant/scada.db";
    make_database(db, random);
    fs::create_directories(tree / "db");
    // A second name for the same file lets the zip tool pack the database without another 200 MB
    // copy. Hard links need one file system, which holds here as both paths are in work.
    fs::create_hard_link(db, tree / "db/scada.db");

    const fs::path tool_package = work / "tool.zip";
    // Changing into the tree first keeps the stored paths relative, as Plant/... and db/...
    const double zip_s = seconds([&] { shell("cd '" + tree.string() + "' && zip -qr '" + tool_package.string() + "' Plant db"); });
    const double unzip_s = seconds([&] { shell("unzip -qo '" + tool_package.string() + "' -d '" + (work / "unzipped").string() + "'"); });

    const fs::path package = work / "Plant_FullBackup.zip";
    FixedDialog save(package);
    core::NullEventSink events;
    double backup_s = 0;
    backup_s = seconds([&] {
      auto done = project::backup_project(save, {plant.string(), "Plant", true}, events);
      if (!done || done->canceled) throw std::runtime_error("backup failed");
    });
    // Import targets are new folders, apart from the source project and its database.
    const project::ProjectFolders folders{work / "imported", work / "imported-data"};
    FixedDialog open(package);
    const double import_s = seconds([&] {
      auto done = project::import_project(open, {package.string(), false}, folders, events);
      if (!done || done->state != project::ImportOutcome::State::kImported) throw std::runtime_error("import failed");
    });

    std::printf("project of %d files and a %zu MB database (package %.1f MB, zip tool %.1f MB)\n", kFiles,
                kDatabaseBytes >> 20, fs::file_size(package) / 1048576.0, fs::file_size(tool_package) / 1048576.0);
    // Ratios are our time over the tool's: 6 s against 4 s prints 1.50, and below 1 means faster
    // than the tool.
    std::printf("backup_project  %7.2f s   zip -r  %7.2f s   ratio %.2f\n", backup_s, zip_s, backup_s / zip_s);
    std::printf("import_project  %7.2f s   unzip   %7.2f s   ratio %.2f\n", import_s, unzip_s, import_s / unzip_s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);
  return 0;
}

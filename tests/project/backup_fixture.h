// Project fixture with the backup and import commands registered, a scripted open dialog, a
// recorder of progress events, and helpers that build and read ZIP packages.
#pragma once
#include <lzma.h>
#include <sqlite3.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/event_sink.h"
#include "project/backup_commands.h"
#include "project/import_dialog.h"
#include "project_fixture.h"
#include "testing/recording_sink.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

class ScriptedOpenDialog : public OpenDialog {
 public:
  std::optional<fs::path> ask_open_file(const SaveDialogRequest& request) override {
    std::lock_guard lock(mutex_);
    asked.push_back(request);
    return answer;
  }
  std::optional<fs::path> answer;
  std::vector<SaveDialogRequest> asked;

 private:
  std::mutex mutex_;
};

using RecordingSink = tavrix::testing::RecordingSink;

// Runs a shell command line; its exit status.
inline int run(const std::string& command) { return std::system(command.c_str()); }

inline std::string quoted(const fs::path& path) {
  std::string out = "'";
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Entry names of a package in archive order.
inline std::vector<std::string> zip_names(const fs::path& package) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* zip = zip_open(package.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) names.emplace_back(zip_get_name(zip, i, 0));
  zip_discard(zip);
  return names;
}

inline std::optional<std::string> zip_entry_text(const fs::path& package, const std::string& name) {
  int error = 0;
  zip_t* zip = zip_open(package.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return std::nullopt;
  std::optional<std::string> text;
  if (zip_file_t* file = zip_fopen(zip, name.c_str(), 0)) {
    std::string bytes;
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(file);
    text = std::move(bytes);
  }
  zip_discard(zip);
  return text;
}

// A package written by libzip with the given names and contents, stored, in this order.
inline void write_zip(const fs::path& package, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* zip = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << name;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// One entry of a hand-written package: data already compressed by `method`.
struct RawEntry {
  std::string name;
  std::uint16_t method = 0;
  std::string data;            // as stored
  std::uint32_t crc = 0;       // of the content
  std::uint32_t size = 0;      // of the content
};

inline RawEntry raw_entry(std::string name, std::uint16_t method, std::string data, const std::string& content) {
  const auto crc = lzma_crc32(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), 0);
  return RawEntry{std::move(name), method, std::move(data), crc, static_cast<std::uint32_t>(content.size())};
}

// libzip 1.7 writes no zstd or xz entries and the zip tool neither, so packages holding them are
// written here: local headers, data, central directory and end record, as the format lays them out.
inline void write_raw_zip(const fs::path& package, const std::vector<RawEntry>& entries) {
  std::string out;
  auto u16 = [](std::string& s, std::uint16_t v) { s += static_cast<char>(v & 0xFF); s += static_cast<char>(v >> 8); };
  auto u32 = [&](std::string& s, std::uint32_t v) { u16(s, v & 0xFFFF); u16(s, v >> 16); };
  std::string central;
  for (const RawEntry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    u32(out, 0x04034b50);
    u16(out, 63);      // version needed
    u16(out, 1 << 11);  // UTF-8 names
    u16(out, e.method);
    u16(out, 0);
    u16(out, 0x21);  // 1980-01-01
    u32(out, e.crc);
    u32(out, static_cast<std::uint32_t>(e.data.size()));
    u32(out, e.size);
    u16(out, static_cast<std::uint16_t>(e.name.size()));
    u16(out, 0);
    out += e.name;
    out += e.data;

    u32(central, 0x02014b50);
    u16(central, (3 << 8) | 63);  // made on Unix
    u16(central, 63);
    u16(central, 1 << 11);
    u16(central, e.method);
    u16(central, 0);
    u16(central, 0x21);
    u32(central, e.crc);
    u32(central, static_cast<std::uint32_t>(e.data.size()));
    u32(central, e.size);
    u16(central, static_cast<std::uint16_t>(e.name.size()));
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, 0100644u << 16);
    u32(central, offset);
    central += e.name;
  }
  const auto central_offset = static_cast<std::uint32_t>(out.size());
  out += central;
  u32(out, 0x06054b50);
  u16(out, 0);
  u16(out, 0);
  u16(out, static_cast<std::uint16_t>(entries.size()));
  u16(out, static_cast<std::uint16_t>(entries.size()));
  u32(out, static_cast<std::uint32_t>(central.size()));
  u32(out, central_offset);
  u16(out, 0);
  write_text(package, out);
}

// A WAL database with one committed row that is still only in its -wal file while `keep` stays
// open: a byte copy of scada.db alone would not hold it.
inline sqlite3* make_live_database(const fs::path& db, const std::string& value) {
  fs::create_directories(db.parent_path());
  sqlite3* conn = nullptr;
  EXPECT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
  const std::string sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                          "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('" + value + "');";
  EXPECT_EQ(sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  return conn;
}

// The value of the row, or the SQLite error text.
inline std::string query_value(const fs::path& db) {
  sqlite3* conn = nullptr;
  std::string out;
  if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out = "cannot open";
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT v FROM t", -1, &stmt, nullptr) != SQLITE_OK) {
      out = sqlite3_errmsg(conn);
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(conn);
  return out;
}

// Every regular file below `folder`, relative, with its content.
inline std::map<std::string, std::string> tree_of(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files[it->path().lexically_relative(folder).string()] = file_text(it->path());
  return files;
}

class BackupTest : public ProjectTest {
 protected:
  BackupTest() {
    BackupCommandOptions options;
    options.save_dialog = dialog_;
    options.open_dialog = open_dialog_;
    options.events = sink_;
    register_backup_commands(registry_, options);
  }

  // A project "Plant" with Korean names, nested folders and an empty file.
  fs::path make_plant() {
    const fs::path plant = root() / "Plant";
    write_text(plant / "Plant.proj", R"({"name":"Plant"})");
    write_text(plant / "pages.spg", "[{\"id\":\"p1\"}]");
    write_text(plant / "도면" / "1층" / "보일러실.svg", "<svg>보일러</svg>");
    write_text(plant / "empty.txt", "");
    return plant;
  }

  std::shared_ptr<ScriptedOpenDialog> open_dialog_ = std::make_shared<ScriptedOpenDialog>();
  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
};

}  // namespace tavrix::project::testing

// A project database with the real schema in a fresh HOME, the tag routes on a router, and the
// same router served over HTTP on an ephemeral loopback port.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/tag_cache.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "http/router.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_data.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace tavrix::http { class Server; }

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

// Concatenation by append: GCC 12 warns falsely on chains of std::string operator+ at -O2.
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

using ::tavrix::testing::HttpReply;

class TagsTest : public ::testing::Test {
 protected:
  TagsTest();
  ~TagsTest() override;
  void SetUp() override;
  void TearDown() override;

  // Routed in-process (no socket) for the case tables.
  http::Response dispatch(http::Method method, const std::string& target,
                          const std::optional<std::string>& body = std::nullopt,
                          const std::string& content_type = "application/json");
  // Over the loopback server, on a connection of its own.
  HttpReply request(const std::string& method, const std::string& target,
                    const std::optional<std::string>& body = std::nullopt,
                    const std::string& content_type = "application/json");

  void exec(const std::string& sql, const std::vector<database::Value>& params = {});
  std::optional<TagData> stored(const std::string& id);
  std::int64_t count(const std::string& sql);
  // A second connection to the project file inside BEGIN IMMEDIATE: the write lock stays taken
  // until it is dropped. Set busy_timeout_ in the constructor so the routes give up quickly.
  std::unique_ptr<database::Connection> hold_write_lock();
  // Waits for the pending tag backup copy and reads it (nullopt when there is none).
  std::optional<std::string> backup_csv();

  std::chrono::milliseconds busy_timeout_{0};  // 0: the connections' own setting
  tavrix::testing::TempHome home_;
  database::Pool pool_;
  database::SwappableDbPool shared_;
  core::TagCache cache_;
  TagCsvBackup backup_{std::chrono::milliseconds(0)};  // before the router and server, which reach it
  std::shared_ptr<http::Router> router_;
  std::unique_ptr<http::Server> server_;
};

}  // namespace tavrix::tags::testing

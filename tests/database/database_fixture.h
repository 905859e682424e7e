// A temporary HOME with TAVRIX_DB_PATH pointing at a project file inside it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/db_path.h"
#include "database/init_database.h"
#include "database/pool.h"
#include "testing/temp_home.h"

namespace tavrix::database::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

class DatabaseTest : public ::testing::Test {
 protected:
  DatabaseTest() : path_((home_.root() / "data" / "project" / "scada.db").string()) { core::db_path_set(path_); }

  Pool open_ok(PoolOptions options = {}) {
    auto pool = init_database(std::move(options));
    EXPECT_TRUE(pool.ok()) << (pool.ok() ? "" : pool.error());
    if (!pool) return Pool();
    return *pool;
  }

  // The first column of the first row as text (nullopt for no row or NULL).
  static std::optional<std::string> text_of(const Pool& pool, const std::string& sql,
                                            const std::vector<Value>& params = {}) {
    auto rows = pool.query(sql, params);
    EXPECT_TRUE(rows.ok()) << sql << ": " << (rows.ok() ? "" : rows.error());
    if (!rows || rows->empty() || rows->front().empty()) return std::nullopt;
    const Value& v = rows->front().front();
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return std::nullopt;
  }

  tavrix::testing::TempHome home_;
  std::string path_;
};

}  // namespace tavrix::database::testing

// A real project database in a temporary HOME, served by the loopback server on a kernel port.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/db_path.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "http/router.h"
#include "http/server.h"
#include "testing/http_client.h"
#include "testing/temp_home.h"

namespace tavrix::server::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

class ServedDatabaseTest : public ::testing::Test {
 protected:
  ServedDatabaseTest() {
    core::db_path_set((home_.root() / "data" / "project" / "scada.db").string());
    auto opened = database::init_database();
    if (!opened) throw std::runtime_error(opened.error());
    pool_.swap(*opened);
  }

  // Serves `router` on 127.0.0.1 and a kernel port.
  std::uint16_t serve(http::Router router, http::ServerOptions options = {}) {
    options.port = 0;
    server_ = std::make_unique<http::Server>(options, std::make_shared<const http::Router>(std::move(router)));
    const Status started = server_->start();
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error());
    return server_->port();
  }

  tavrix::testing::TempHome home_;
  database::SwappableDbPool pool_;
  core::TagCache tag_cache_;
  std::unique_ptr<http::Server> server_;
};

}  // namespace tavrix::server::testing

// A temporary HOME with an open project database, the project routes on an in-process router and
// the project commands in a registry with a scripted save dialog and a recording folder opener.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db_path.h"
#include "core/places.h"
#include "core/tag_cache.h"
#include "database/init_database.h"
#include "database/swappable_pool.h"
#include "http/router.h"
#include "ipc/registry.h"
#include "project/folder_opener.h"
#include "project/project_commands.h"
#include "project/project_routes.h"
#include "project/save_dialog.h"
#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

using tavrix::testing::file_text;
using tavrix::testing::write_text;

namespace fs = std::filesystem;
using json = nlohmann::json;

// Stands in for the real folder opener: it notes the requested folder and opens nothing.
class RecordingOpener : public FolderOpener {
 public:
  void open(const fs::path& folder) override {
    std::lock_guard lock(mutex_);
    opened_.push_back(folder);
  }
  // Returns a copy made under the lock, so the caller can inspect it while open() may still be
  // adding folders.
  std::vector<fs::path> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  // Mutable so that the const opened() can lock it.
  mutable std::mutex mutex_;
  std::vector<fs::path> opened_;
};

// Replaces the save dialog with a prepared answer and keeps each request, so tests can check what
// the user would have been shown.
class ScriptedDialog : public SaveDialog {
 public:
  std::optional<fs::path> ask_save_file(const SaveDialogRequest& request) override {
    std::lock_guard lock(mutex_);
    asked.push_back(request);
    return answer;
  }
  // Empty means the user cancelled, which is also the initial state. Tests set it without taking
  // mutex_, so do that before issuing the command and not while one is running.
  std::optional<fs::path> answer;
  std::vector<SaveDialogRequest> asked;

 private:
  std::mutex mutex_;
};

// Gives each test its own home folder, database, router and command registry. The routes and the
// commands are registered with the same pool_ and cache_, so a change made through one is visible
// through the other and to the test itself.
class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest() {
    // The database path is process-wide state that init_database() reads, so it must be set first.
    // It also replaces whatever path an earlier test in the same process left behind.
    core::db_path_set(core::project_database_path(core::kDefaultProject).string());
    auto opened = database::init_database();
    // A constructor cannot use ASSERT macros, because they return from the function; the exception
    // makes the test fail instead.
    if (!opened) throw std::runtime_error(opened.error());
    pool_.swap(*opened);
    register_project_routes(router_, pool_, cache_, ProjectRouteOptions{served_folder()});
    ProjectCommandOptions options;
    options.resource_dir = home_.root() / "resources";
    // The test keeps its own shared pointers to both doubles, so it can script and inspect them
    // after registration.
    options.opener = opener_;
    options.save_dialog = dialog_;
    register_project_commands(registry_, pool_, cache_, options);
  }

  fs::path root() const { return home_.documents() / "Tavrix/projects"; }
  fs::path data_root() const { return home_.app_data() / "data"; }
  fs::path served_folder() const { return home_.root() / "served"; }
  std::string pool_path() const { return pool_.read_pool()->path(); }

  http::Response dispatch(http::Method method, const std::string& target, const std::optional<std::string>& body = {}) {
    http::Request request;
    request.method = method;
    // Splits at the first question mark: "/api/project-file?name=a.spg" becomes path
    // "/api/project-file" and query "name=a.spg". Percent escapes are passed on undecoded.
    const auto q = target.find('?');
    request.path = target.substr(0, q);
    if (q != std::string::npos) request.raw_query = target.substr(q + 1);
    // The content type is sent only together with a body, so a call without one has neither.
    if (body) {
      request.headers.emplace_back("content-type", "application/json");
      request.body = *body;
    }
    return router_.dispatch(request);
  }
  json post(const std::string& target, const std::optional<std::string>& body = {}) {
    // The HTTP status is dropped here; use dispatch() when it matters. A body that is not JSON
    // throws.
    return json::parse(dispatch(http::Method::kPost, target, body).body);
  }
  json get(const std::string& target) { return json::parse(dispatch(http::Method::kGet, target).body); }

  json call(const std::string& name, json args = json::object()) {
    // Blocks until the command has finished, so its effects can be checked as soon as this
    // returns. A rejection becomes an exception, unlike a reply that merely carries an error
    // member.
    auto reply = registry_.call(name, std::move(args)).get();
    if (!reply) throw std::runtime_error(name + " rejected: " + reply.error());
    return *reply;
  }

  // Must stay the first member: it is built before the constructor body asks for any path and
  // destroyed last, after the pool whose database lies inside it.
  tavrix::testing::TempHome home_;
  database::SwappableDbPool pool_;
  core::TagCache cache_;
  http::Router router_;
  ipc::Registry registry_;
  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  std::shared_ptr<ScriptedDialog> dialog_ = std::make_shared<ScriptedDialog>();
};

}  // namespace tavrix::project::testing

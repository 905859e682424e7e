/*
 * Builds the surroundings of the tag tests: a fresh database with its schema, the tag routes on a
 * router, and a server for that same router. A test calls the routes in-process with dispatch or
 * over a socket with request, and both reach the same cache and backup. exec, stored and count use
 * the pool directly, so rows can be arranged and inspected without going through the routes.
 */
#include "tags/tags_fixture.h"

#include <fstream>
#include <sstream>

#include "core/file_read.h"
#include "database/init_database.h"
#include "database/schema.h"
#include "http/server.h"
#include "tags/tag_columns.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_routes.h"

namespace tavrix::tags::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

TagsTest::TagsTest() = default;
TagsTest::~TagsTest() = default;

void TagsTest::SetUp() {
  auto vec = database::register_vec0();
  ASSERT_TRUE(vec.ok()) << vec.error();
  database::PoolOptions pool_options;
  // At 0 no on_connect is set. The setting is read here, so changing busy_timeout_ after SetUp has
  // no effect on the pool.
  if (busy_timeout_.count() > 0) {
    pool_options.on_connect = [ms = busy_timeout_.count()](database::Connection& conn) {
      (void)conn.exec("PRAGMA busy_timeout = " + std::to_string(ms));
    };
  }
  auto pool = database::Pool::create((home_.root() / "scada.db").string(), pool_options);
  ASSERT_TRUE(pool.ok()) << pool.error();
  pool_ = *pool;
  auto schema = database::prepare_schema(pool_);
  ASSERT_TRUE(schema.ok()) << schema.error();
  // The routes reach the database through shared_, which is given the pool only once the schema is
  // ready.
  shared_.swap(pool_);
  router_ = std::make_shared<http::Router>();
  register_tag_routes(*router_, shared_, cache_, backup_);
  http::ServerOptions options;
  options.port = 0;
  server_ = std::make_unique<http::Server>(options, router_);
  auto started = server_->start();
  ASSERT_TRUE(started.ok()) << started.error();
}

void TagsTest::TearDown() {
  // The server is null when SetUp failed early, as TearDown still runs then. Stopping it before
  // the flush keeps a late request from asking for another copy.
  if (server_) server_->stop();
  // A copy still pending must not land in the next test's HOME.
  backup_.flush();
}

http::Response TagsTest::dispatch(http::Method method, const std::string& target,
                                  const std::optional<std::string>& body, const std::string& content_type) {
  http::Request req;
  req.method = method;
  auto q = target.find('?');
  // For "/api/tags?all=true" the path is "/api/tags" and raw_query is "all=true"; without a
  // question mark, substr up to npos keeps the whole target.
  req.path = target.substr(0, q);
  if (q != std::string::npos) req.raw_query = target.substr(q + 1);
  if (body) {
    req.body = *body;
    if (!content_type.empty()) req.headers.emplace_back("content-type", content_type);
  }
  req.peer_address = "127.0.0.1";
  return router_->dispatch(req);
}

HttpReply TagsTest::request(const std::string& method, const std::string& target,
                            const std::optional<std::string>& body, const std::string& content_type) {
  ::tavrix::testing::HttpRequest req;
  req.method = method;
  req.path = target;
  if (body) {
    if (!content_type.empty()) req.headers.emplace_back("Content-Type", content_type);
    req.headers.emplace_back("Content-Length", std::to_string(body->size()));
    req.body = *body;
  }
  return ::tavrix::testing::http_request(server_->port(), req);
}

void TagsTest::exec(const std::string& sql, const std::vector<database::Value>& params) {
  auto done = pool_.execute(sql, params);
  ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
}

std::optional<TagData> TagsTest::stored(const std::string& id) {
  auto conn = pool_.acquire();
  if (!conn) return std::nullopt;
  auto st = (*conn)->prepare(cat(select_tag_columns_sql(), " WHERE id = ?"));
  if (!st) return std::nullopt;
  (void)(*st)->bind(1, id);
  std::optional<TagData> tag;
  auto more = (*st)->step();
  // The row is read before the reset, while the statement still stands on it.
  if (more && *more) tag = read_tag_row(**st);
  (*st)->reset();
  return tag;
}

std::int64_t TagsTest::count(const std::string& sql) {
  auto v = pool_.query(sql);
  // A failed or empty query gives -1, which no COUNT(*) can return, so a comparison with an
  // expected count fails.
  if (!v || v->empty()) return -1;
  return std::get<std::int64_t>((*v)[0][0]);
}

std::unique_ptr<database::Connection> TagsTest::hold_write_lock() {
  auto conn = database::Connection::open(pool_.path());
  EXPECT_TRUE(conn.ok()) << conn.error();
  if (!conn) return nullptr;
  auto begun = (*conn)->exec("BEGIN IMMEDIATE");
  EXPECT_TRUE(begun.ok()) << begun.error();
  return std::move(*conn);
}

std::optional<std::string> TagsTest::backup_csv() {
  backup_.flush();
  return core::read_file_text(home_.documents() / "Tavrix" / "data" / "tags_backup.csv");
}

}  // namespace tavrix::tags::testing

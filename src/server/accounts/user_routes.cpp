#include "database/records/request_payloads.h"
#include "database/swappable_pool.h"
#include "http/body.h"
#include "http/status_reply.h"
#include "server/accounts/accounts.h"
#include "server/accounts/user_store.h"

namespace tavrix::server::accounts {

namespace {

using database::records::UserPayload;

http::Response reply(const Status& done) {
  return done ? http::status_success() : http::status_error(done.error());
}

}  // namespace

void register_user_routes(http::Router& router, std::shared_ptr<Accounts> accounts) {
  router.get("/api/users", [accounts](http::Request&) {
    auto guard = accounts->pool.read_pool();
    return http::status_success({{"users", list_users(guard.pool())}});
  });
  router.post("/api/users", [accounts](http::Request& r) {
    auto payload = http::decode_body<UserPayload>(r.header("content-type"), r.body);
    if (!payload) return http::refusal(payload);
    auto guard = accounts->pool.read_pool();
    return reply(create_user(guard.pool(), accounts->checks, *payload.value));
  }, http::Lane::kHashing);
  router.put("/api/users/{username}", [accounts](http::Request& r) {
    auto payload = http::decode_body<UserPayload>(r.header("content-type"), r.body);
    if (!payload) return http::refusal(payload);
    const std::string& username = r.param("username");
    Status done = [&] {
      auto guard = accounts->pool.read_pool();
      return update_user(guard.pool(), accounts->checks, username, *payload.value);
    }();
    // Sessions carry the permissions of their login; a changed account logs in again.
    if (done) accounts->sessions.close_user(username);
    return reply(done);
  }, http::Lane::kHashing);
  router.del("/api/users/{username}", [accounts](http::Request& r) {
    const std::string& username = r.param("username");
    Status done = [&] {
      auto guard = accounts->pool.read_pool();
      return delete_user(guard.pool(), username);
    }();
    if (done) accounts->sessions.close_user(username);
    return reply(done);
  });
}

}  // namespace tavrix::server::accounts

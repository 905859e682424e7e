#include "tags/tags_fixture.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "database/init_database.h"
#include "database/schema.h"
#include "http/server.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_routes.h"

namespace tavrix::tags::testing {

HttpReply http_request(std::uint16_t port, const std::string& method, const std::string& target,
                       const std::optional<std::string>& body, const std::string& content_type) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("connect failed");
  }
  std::string req = cat(method, " ", target, " HTTP/1.1\r\nHost: 127.0.0.1:", std::to_string(port),
                        "\r\nConnection: close\r\n");
  if (body) {
    if (!content_type.empty()) req += cat("Content-Type: ", content_type, "\r\n");
    req += cat("Content-Length: ", std::to_string(body->size()), "\r\n");
  }
  req += "\r\n";
  if (body) req += *body;
  for (std::size_t sent = 0; sent < req.size();) {
    ssize_t n = ::send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string raw;
  char buf[65536];
  while (true) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    raw.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);

  HttpReply reply;
  const auto head_end = raw.find("\r\n\r\n");
  if (head_end == std::string::npos) throw std::runtime_error("no HTTP reply");
  std::istringstream head(raw.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  reply.status = std::stoi(line.substr(line.find(' ') + 1, 3));
  bool chunked = false;
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(line.find_first_not_of(' ', colon + 1));
    if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) chunked = true;
    reply.headers.emplace_back(name, value);
  }
  std::string rest = raw.substr(head_end + 4);
  if (!chunked) {
    reply.body = rest;
  } else {
    std::size_t pos = 0;
    while (pos < rest.size()) {
      auto eol = rest.find("\r\n", pos);
      std::size_t size = std::stoul(rest.substr(pos, eol - pos), nullptr, 16);
      if (size == 0) break;
      reply.body += rest.substr(eol + 2, size);
      pos = eol + 2 + size + 2;
    }
  }
  return reply;
}

TagsTest::TagsTest() = default;
TagsTest::~TagsTest() = default;

void TagsTest::SetUp() {
  auto vec = database::register_vec0();
  ASSERT_TRUE(vec.ok()) << vec.error();
  auto pool = database::Pool::create((home_.root() / "scada.db").string());
  ASSERT_TRUE(pool.ok()) << pool.error();
  pool_ = *pool;
  auto schema = database::prepare_schema(pool_);
  ASSERT_TRUE(schema.ok()) << schema.error();
  shared_.swap(pool_);
  router_ = std::make_shared<http::Router>();
  register_tag_routes(*router_);
  router_->set_context(http::Context{&shared_, &cache_});
  http::ServerOptions options;
  options.port = 0;
  server_ = std::make_unique<http::Server>(options, router_);
  auto started = server_->start();
  ASSERT_TRUE(started.ok()) << started.error();
}

void TagsTest::TearDown() {
  if (server_) server_->stop();
  // A copy still pending must not land in the next test's HOME.
  flush_tags_csv_backup();
}

http::Response TagsTest::dispatch(http::Method method, const std::string& target,
                                  const std::optional<std::string>& body, const std::string& content_type) {
  http::Request req;
  req.method = method;
  auto q = target.find('?');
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
  return http_request(server_->port(), method, target, body, content_type);
}

void TagsTest::exec(const std::string& sql, const std::vector<database::Value>& params) {
  auto done = pool_.execute(sql, params);
  ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
}

std::optional<TagData> TagsTest::stored(const std::string& id) {
  auto conn = pool_.acquire();
  if (!conn) return std::nullopt;
  auto st = (*conn)->prepare(cat(kSelectTagColumns, " WHERE id = ?"));
  if (!st) return std::nullopt;
  (void)(*st)->bind(1, id);
  std::optional<TagData> tag;
  auto more = (*st)->step();
  if (more && *more) tag = read_tag_row(**st);
  (*st)->reset();
  return tag;
}

std::int64_t TagsTest::count(const std::string& sql) {
  auto v = pool_.query(sql);
  if (!v || v->empty()) return -1;
  return std::get<std::int64_t>((*v)[0][0]);
}

std::optional<std::string> TagsTest::backup_csv() {
  flush_tags_csv_backup();
  std::ifstream in(home_.documents() / "Tavrix" / "data" / "tags_backup.csv", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tavrix::tags::testing

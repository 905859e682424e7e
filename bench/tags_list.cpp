// GET /api/tags?all=true over loopback HTTP with 10,000 and 100,000 tags, beside the sqlite3
// shell reading the same 23 columns of the same file as JSON; and POST /api/tags with 10,000 tags.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/api_router.h"
#include "bench_support.h"
#include "core/tag_cache.h"
#include "database/pool.h"
#include "database/swappable_pool.h"
#include "http/router.h"
#include "http/server.h"
#include "devices/modbus/write_entry.h"
#include "tags/tag_csv_backup.h"
#include "tags/tag_columns.h"
#include "tags/tag_data.h"
#include "tags/tag_listing.h"
#include "devices/modbus/write_entry.h"
#include "tags/tag_csv_backup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tavrix;

// The table as the schema creates it.
constexpr const char* kTagsTable =
    "CREATE TABLE IF NOT EXISTS tags (id VARCHAR PRIMARY KEY, name VARCHAR NOT NULL, type VARCHAR NOT NULL, "
    "alias VARCHAR, mobile_expose BOOLEAN DEFAULT 0, address VARCHAR, unit VARCHAR, scale FLOAT DEFAULT 1.0, "
    "deadband FLOAT DEFAULT 0.0, description TEXT, value VARCHAR, comment TEXT, range_min VARCHAR, "
    "range_max VARCHAR, off_label VARCHAR, on_label VARCHAR, priority VARCHAR DEFAULT '16', "
    "ai_anomaly BOOLEAN DEFAULT 0, data_type VARCHAR DEFAULT 'Int16', comm_port VARCHAR, read_expr VARCHAR, "
    "write_expr VARCHAR, bems_category VARCHAR)";

std::string str(const char* a, const std::string& b) {
  std::string s(a);
  s.append(b);
  return s;
}

// One request on a connection of its own; the reply body's size (the body itself is dropped).
std::size_t http_call(std::uint16_t port, const std::string& method, const std::string& target,
                      const std::string& body = {}) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("connect");
  std::string req = method;
  req.append(" ").append(target).append(" HTTP/1.1\r\nHost: 127.0.0.1:").append(std::to_string(port));
  // The read loop below has no length to stop at and runs until the peer closes, so the request
  // must ask for that; on a kept-alive connection it would wait on after the reply.
  req.append("\r\nConnection: close\r\n");
  // A request without a body carries neither Content-Type nor Content-Length; the blank line that
  // ends the head is added afterwards in both cases.
  if (!body.empty()) {
    req.append("Content-Type: application/json\r\nContent-Length: ").append(std::to_string(body.size()));
    req.append("\r\n");
  }
  req.append("\r\n").append(body);
  // One send may take just part of a large body, so the loop goes on from the offset reached.
  // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
  // benchmark.
  for (std::size_t sent = 0; sent < req.size();) {
    ssize_t n = ::send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::size_t total = 0;
  // One buffer of 1 MiB is overwritten by each recv, so a listing of many megabytes is drained
  // without being stored.
  std::vector<char> buf(1 << 20);
  while (true) {
    ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return total;
}

double ms_of(const std::function<void()>& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes its own copy, so sorting leaves the caller's samples in order. With 21 samples it picks
// index 10, the true middle; an even count would give the upper of the two middle ones. The vector
// must not be empty.
double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

template <class F>
double median_ms(int runs, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(ms_of(f));
  return median(std::move(ms));
}

// Replaces the whole table with count generated rows. All statements go through one connection
// because a transaction belongs to the connection that began it, and the single transaction spares
// a commit per row.
void fill(const database::Pool& pool, int count) {
  auto conn = pool.acquire().value();
  (void)conn->exec("DELETE FROM tags");
  (void)conn->exec("BEGIN");
  const char* types[] = {"AI", "AO", "BI", "BO", "AV", "BV"};
  for (int i = 0; i < count; ++i) {
    // Row 12345 gets id DEV1.PT12345, type BO (12345 % 6 = 3), address 422345 and value 345.25.
    // The insert names no columns, so its 23 values must stay in the order of kTagsTable. The
    // quotes in the description make both JSON writers escape text.
    const std::string id = str("DEV1.PT", std::to_string(i));
    (void)conn->execute(
        "INSERT INTO tags VALUES (?, ?, ?, ?, 1, ?, 'kW', 0.1, 0.5, ?, ?, NULL, '0', '100', 'Off', 'On', '16', 0, "
        "'Float32', 'COM1', 'x*2', NULL, 'power')",
        {id, str("Pump room supply temperature ", std::to_string(i)), std::string(types[i % 6]),
         str("alias", std::to_string(i)), str("4", std::to_string(10000 + i % 50000)),
         std::string("Line \"A\", floor 2"), std::to_string(i % 1000) + ".25"});
  }
  (void)conn->exec("COMMIT");
}

// Each call starts a shell and a sqlite3 process that opens the file afresh, so that cost is part
// of the time measured. The sqlite3 program must be on the PATH; a non-zero exit status throws.
void sqlite3_json(const fs::path& db) {
  const std::string cmd = "sqlite3 -json '" + db.string() + "' \"" + tags::select_tag_columns_sql() +
                          "\" > /dev/null";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("sqlite3 failed");
}

}  // namespace

int main() {
  const fs::path root = tavrix::bench::make_run_folder();
  if (root.empty()) return 1;
  tavrix::bench::use_as_home(root);  // the tag backup copy lands here
  const fs::path db = root / "scada.db";

  auto pool = database::Pool::create(db.string()).value();
  pool.execute(kTagsTable).value();
  database::SwappableDbPool shared(pool);
  core::TagCache cache;
  tags::TagCsvBackup csv_backup;
  devices::modbus::PendingWriteList api_writes;
  devices::modbus::LibmodbusConnector api_connector;
  auto router =
      std::make_shared<http::Router>(app::build_api_router(cache, shared, csv_backup, {&api_writes, &api_connector}));
  // Port 0 lets the system choose a free port, so the real number can be read from the server only
  // after start.
  http::ServerOptions options;
  options.port = 0;
  http::Server server(options, router);
  if (auto st = server.start(); !st) {
    std::fprintf(stderr, "server: %s\n", st.error().c_str());
    return 1;
  }
  const auto port = server.port();

  // The request and the shell alternate round by round, so that the machine's other load falls
  // on both alike.
  double api_ms[2] = {0, 0};
  // Indexes api_ms: slot 0 takes the median for 10,000 tags and slot 1 that for 100,000. The
  // growth figure after the loop relies on this order.
  int round = 0;
  for (int count : {10000, 100000}) {
    fill(pool, count);
    // Both counts are odd, so the median is a sample that was really measured; the larger table
    // gets fewer runs to keep the total time down.
    const int runs = count <= 10000 ? 21 : 7;
    std::size_t bytes = http_call(port, "GET", "/api/tags?all=true");  // warm the cache
    std::vector<double> api, shell;
    for (int r = 0; r < runs; ++r) {
      api.push_back(ms_of([&] { bytes = http_call(port, "GET", "/api/tags?all=true"); }));
      shell.push_back(ms_of([&] { sqlite3_json(db); }));
    }
    // Times the listing without HTTP, so its gap to the request time shows the cost of the
    // transport and routing. It also reassigns bytes, so the size printed below is that of this
    // JSON text.
    const double inproc = median_ms(runs, [&] { bytes = tags::list_tags_json(shared, true).size(); });
    api_ms[round++] = median(api);
    const double ratio = median(api) / median(shell);
    std::printf("  list_tags_json in process: %.2f ms\n", inproc);
    std::printf("GET /api/tags?all=true, %d tags: %.2f ms/request (%zu bytes); sqlite3 -json same columns: "
                "%.2f ms; ratio %.2f (target <= 1.5)%s\n",
                count, median(api), bytes, median(shell), ratio, bench::judge(ratio, 1.5));
  }
  // Linear in its rows: a row costs at 100,000 tags about what it costs at 10,000.
  const double growth = api_ms[1] / api_ms[0] / 10.0;
  // Ten times the rows should take ten times as long, hence the division by 10: medians of 5 ms
  // and 60 ms would give 60 / 5 / 10 = 1.2, within the target.
  std::printf("GET /api/tags?all=true, time per row at 100000 tags / at 10000 tags: %.2f (target <= 1.5)%s\n", growth,
              bench::judge(growth, 1.5));

  // The keys differ from the DEV1.PT ids that fill left in the table, and numbers, strings and
  // booleans are mixed among the fields.
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 10000; ++i) {
    list.push_back({{"key", str("NEW.PT", std::to_string(i))}, {"name", "Supply fan"}, {"type", "AI"},
                    {"address", "40001"}, {"unit", "kW"}, {"value", i * 0.5}, {"mobileExpose", true},
                    {"scale", 1}, {"rangeMin", 0}, {"rangeMax", "100"}, {"dataType", "Float32"},
                    {"commPort", "COM1"}, {"priority", 8}});
  }
  // Serialized once before the timing starts, so building the JSON is not counted in the request
  // time. The same body goes out five times, so its keys are new to the table only at first.
  const std::string body = nlohmann::json{{"tags", list}}.dump();
  const double post = median_ms(5, [&] { http_call(port, "POST", "/api/tags", body); });
  std::printf("POST /api/tags, 10000 tags: %.2f ms/request (%.2f us/tag)\n", post, post * 1000.0 / 10000);

  // The folder is removed last because the database and the tag backup lie inside it. remove_all
  // reports through ec instead of throwing, so a failed removal does not alter the exit status.
  csv_backup.flush();
  server.stop();
  std::error_code ec;
  fs::remove_all(root, ec);
  return bench::exit_status();
}

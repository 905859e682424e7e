// The HTTP side of one connection of the Server: requests are read, routed, run on the lane
// their route names and answered, one after another, until the connection closes or is upgraded
// to a WebSocket. Internal to the HTTP layer: included only by its .cpp files.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include "http/address_shares.h"
#include "http/connection_registry.h"
#include "http/router.h"
#include "http/server.h"

namespace tavrix::http::detail {

// What the server and every connection of it share; the server sets the pools and the port on
// start and clears them on stop.
struct ServerState {
  ServerOptions options;
  std::shared_ptr<const Router> router;
  std::atomic<std::uint16_t> port{0};
  boost::asio::thread_pool* workers = nullptr;
  std::shared_ptr<ConnectionRegistry> connections = std::make_shared<ConnectionRegistry>();
  boost::asio::thread_pool* cheap_workers = nullptr;
  boost::asio::thread_pool* hashing_workers = nullptr;
  boost::asio::thread_pool* doubtful_hashing_workers = nullptr;
  std::size_t connection_cap = 0;
  std::shared_ptr<AddressShares> address_shares;  // null when the server sets no share per address

  boost::asio::thread_pool& lane(Lane which) const {
    switch (which) {
      case Lane::kCheap: return *cheap_workers;
      case Lane::kHashing: return *hashing_workers;
      case Lane::kHashingDoubtful: return *doubtful_hashing_workers;
      case Lane::kBlocking: break;
    }
    return *workers;
  }
  std::atomic<std::size_t> queued_reply_bytes{0};
};

// Serves `socket` until it closes; the session keeps itself alive and counts itself in
// `shared->connections` while it lives, and in its address's share through `lease` (null when
// the server has none).
void start_http_session(boost::asio::ip::tcp::socket socket, std::shared_ptr<ServerState> shared,
                        std::string peer_address, std::shared_ptr<AddressLease> lease);

// Makes the memory of every large request body go back to the system once the body is freed;
// for the whole process, once.
void map_large_blocks_apart();

}  // namespace tavrix::http::detail

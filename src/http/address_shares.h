// Each client address's share of a server: connections and unfinished requests (a request whose
// head or body is still coming). Without it one host that holds many half-sent requests takes
// every connection the server has and the others are turned away until its requests time out.
// Internal to the HTTP layer.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tavrix::http::detail {

class AddressShares;

// One connection's place in its address's share; the connection gives it back by dropping it.
class AddressLease {
 public:
  AddressLease(std::shared_ptr<AddressShares> owner, std::string address);
  ~AddressLease();
  AddressLease(const AddressLease&) = delete;
  AddressLease& operator=(const AddressLease&) = delete;

  // A request has begun (its first bytes arrived); false when the address already has its share
  // of unfinished requests, and the connection is then to be closed.
  bool begin_request();
  // The request has been read whole (or refused): it no longer counts as unfinished.
  void end_request();

 private:
  std::shared_ptr<AddressShares> owner_;
  std::string address_;
  bool unfinished_ = true;  // a new connection counts as unfinished until its first request is read
};

class AddressShares : public std::enable_shared_from_this<AddressShares> {
 public:
  // 0 for either limit: no limit of that kind.
  AddressShares(std::size_t max_connections, std::size_t max_unfinished)
      : max_connections_(max_connections), max_unfinished_(max_unfinished) {}

  // A new connection from `address`; nullptr when the address has its share of connections or
  // of unfinished requests (the new connection's first request is unfinished too).
  std::shared_ptr<AddressLease> admit(const std::string& address);

 private:
  friend class AddressLease;
  struct Use {
    std::size_t connections = 0;
    std::size_t unfinished = 0;
  };
  bool begin_request(const std::string& address);
  void end_request(const std::string& address);
  void release(const std::string& address, bool unfinished);

  const std::size_t max_connections_;
  const std::size_t max_unfinished_;
  std::mutex mutex_;
  std::unordered_map<std::string, Use> use_;
};

}  // namespace tavrix::http::detail

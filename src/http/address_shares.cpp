/*
 * Keeps two counts per client address behind one mutex. Admission takes one of each and hands out
 * a lease, which remembers whether it still holds an unfinished request, so repeated begin or end
 * calls count once. Destroying the lease gives back whatever it still holds.
 */
#include "http/address_shares.h"

namespace tavrix::http::detail {

AddressLease::AddressLease(std::shared_ptr<AddressShares> owner, std::string address)
    : owner_(std::move(owner)), address_(std::move(address)) {}

AddressLease::~AddressLease() { owner_->release(address_, unfinished_); }

bool AddressLease::begin_request() {
  // The first request was already counted by admit; only later ones on the connection take a new
  // count.
  if (unfinished_) return true;
  if (!owner_->begin_request(address_)) return false;
  unfinished_ = true;
  return true;
}

void AddressLease::end_request() {
  if (!unfinished_) return;
  owner_->end_request(address_);
  unfinished_ = false;
}

std::shared_ptr<AddressLease> AddressShares::admit(const std::string& address) {
  {
    std::lock_guard lock(mutex_);
    Use& use = use_[address];
    // With a limit of 2, two connections are admitted and a third is refused.
    const bool full = (max_connections_ > 0 && use.connections >= max_connections_) ||
                      (max_unfinished_ > 0 && use.unfinished >= max_unfinished_);
    if (full) {
      if (use.connections == 0) use_.erase(address);
      return nullptr;
    }
    ++use.connections;
    ++use.unfinished;
  }
  return std::make_shared<AddressLease>(shared_from_this(), address);
}

bool AddressShares::begin_request(const std::string& address) {
  std::lock_guard lock(mutex_);
  Use& use = use_[address];
  if (max_unfinished_ > 0 && use.unfinished >= max_unfinished_) return false;
  ++use.unfinished;
  return true;
}

void AddressShares::end_request(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto found = use_.find(address);
  if (found != use_.end() && found->second.unfinished > 0) --found->second.unfinished;
}

void AddressShares::release(const std::string& address, bool unfinished) {
  std::lock_guard lock(mutex_);
  auto found = use_.find(address);
  if (found == use_.end()) return;
  if (unfinished && found->second.unfinished > 0) --found->second.unfinished;
  if (found->second.connections > 0) --found->second.connections;
  // The entry goes with the address's last connection, so the map does not grow with every address
  // ever seen.
  if (found->second.connections == 0) use_.erase(found);
}

}  // namespace tavrix::http::detail

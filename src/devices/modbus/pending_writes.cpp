/*
 * Hands writes from callers to the threads that execute them and brings the answers back. Pushing
 * creates a ticket shared by the caller and the queued entry; a taker moves the entry out, claims
 * it with begin() and reports through answer(), which wakes the caller. The ticket's phase,
 * guarded by its own mutex, decides races between claiming, answering and giving up. The list's
 * mutex guards just the entries and the push counter.
 */
#include "devices/modbus/pending_writes.h"

namespace tavrix::devices::modbus {

struct WriteTicket {
  // An entry starts as kQueued, from where it is claimed, withdrawn or answered; kWithdrawn and
  // kAnswered are final.
  enum class Phase { kQueued, kExecuting, kWithdrawn, kAnswered };
  std::mutex mutex;
  std::condition_variable cv;
  Phase phase = Phase::kQueued;
  std::optional<Status> answer;  // nullopt with kAnswered: dropped unanswered
};

PendingWrite::PendingWrite(std::string port_text, std::uint8_t slave_id, std::uint16_t addr, EncodedWrite encoded,
                           std::shared_ptr<WriteTicket> ticket)
    : port(std::move(port_text)), slave(slave_id), address(addr), write(std::move(encoded)),
      ticket_(std::move(ticket)) {}

// A moved-from entry has no ticket and reports nothing, so moving entries between vectors wakes
// nobody. A withdrawn ticket is left alone, as its caller has stopped waiting.
PendingWrite::~PendingWrite() {
  if (!ticket_) return;
  std::lock_guard lock(ticket_->mutex);
  if (ticket_->phase == WriteTicket::Phase::kQueued || ticket_->phase == WriteTicket::Phase::kExecuting) {
    ticket_->phase = WriteTicket::Phase::kAnswered;
    ticket_->cv.notify_all();
  }
}

bool PendingWrite::begin() {
  std::lock_guard lock(ticket_->mutex);
  if (ticket_->phase != WriteTicket::Phase::kQueued) return false;
  ticket_->phase = WriteTicket::Phase::kExecuting;
  return true;
}

void PendingWrite::answer(Status result) {
  std::lock_guard lock(ticket_->mutex);
  if (ticket_->phase == WriteTicket::Phase::kAnswered || ticket_->phase == WriteTicket::Phase::kWithdrawn) return;
  ticket_->phase = WriteTicket::Phase::kAnswered;
  ticket_->answer = std::move(result);
  ticket_->cv.notify_all();
}

std::shared_ptr<WriteTicket> PendingWriteList::push(std::string port, std::uint8_t slave, std::uint16_t address,
                                                    EncodedWrite write) {
  auto ticket = std::make_shared<WriteTicket>();
  {
    std::lock_guard lock(mutex_);
    // The entry and the counter change under one lock, so a waiter that sees the new count also
    // finds the entry.
    entries_.emplace_back(std::move(port), slave, address, std::move(write), ticket);
    ++pushes_;
  }
  queued_.notify_all();
  return ticket;
}

void PendingWriteList::wait_queued(std::stop_token stop, std::uint64_t& seen,
                                   std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // A push made before this call is not missed: with seen at 3 and pushes_ at 5 it returns at once
  // and sets seen to 5, so one take must cover both writes.
  queued_.wait_until(lock, stop, deadline, [&] { return pushes_ != seen; });
  seen = pushes_;
}

Status PendingWriteList::wait(const std::shared_ptr<WriteTicket>& ticket,
                              std::chrono::steady_clock::time_point deadline) {
  using Phase = WriteTicket::Phase;
  {
    std::unique_lock lock(ticket->mutex);
    const bool answered = ticket->cv.wait_until(lock, deadline, [&] { return ticket->phase == Phase::kAnswered; });
    // The phase is tested and changed under the ticket lock, so begin() cannot claim the entry in
    // between.
    if (!answered && ticket->phase == Phase::kQueued) {
      ticket->phase = Phase::kWithdrawn;
    } else {
      // Executing: the device request is bounded by the loop's write time-out.
      ticket->cv.wait(lock, [&] { return ticket->phase == Phase::kAnswered; });
      if (ticket->answer) return *ticket->answer;
      return make_error(kWriteDroppedText);
    }
  }
  // The ticket lock must be released by now: remove() destroys the entry, whose destructor locks
  // the same mutex. If a taker already holds the entry, nothing is found here and its begin()
  // returns false.
  remove(ticket);
  return make_error(kWriteTimedOutText);
}

void PendingWriteList::remove(const std::shared_ptr<WriteTicket>& ticket) {
  std::vector<PendingWrite> gone;  // destroyed outside the lock
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->ticket_ == ticket) {
      gone.push_back(std::move(*it));
      entries_.erase(it);
      break;
    }
  }
}

// `match` runs with the list locked, so it must not call back into this list.
std::vector<PendingWrite> PendingWriteList::take(const std::function<bool(const PendingWrite&)>& match) {
  std::vector<PendingWrite> taken;
  std::lock_guard lock(mutex_);
  std::vector<PendingWrite> kept;
  kept.reserve(entries_.size());
  for (auto& e : entries_) {
    if (match(e)) {
      taken.push_back(std::move(e));
    } else {
      kept.push_back(std::move(e));
    }
  }
  entries_ = std::move(kept);
  return taken;
}

std::size_t PendingWriteList::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace tavrix::devices::modbus

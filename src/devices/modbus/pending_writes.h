// PENDING_WRITES: the list of queued serial Modbus writes; the application owns the one list of
// the process and hands it to the engine and the write command. Writers append; the port
// loop of the write's port takes its entries out under the lock and executes them outside it, so
// a slow device never blocks the writers or the other ports; the supervisor answers entries
// whose port has no loop.
//
// A caller that stops waiting withdraws its entry: a write reported as timed out must never
// reach the device later. Once a loop has begun executing an entry the caller waits for the
// device's own answer instead, which the write time-out bounds.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/result.h"
#include "devices/modbus/value_encoding.h"

namespace tavrix::devices::modbus {

inline constexpr const char* kWriteTimedOutText =
    "Write request timed out (5s) — polling engine may not be running";
inline constexpr const char* kWriteDroppedText =
    "Write request was dropped (polling engine may have restarted)";

struct WriteTicket;  // the answer channel shared by the caller and the entry

class PendingWrite {
 public:
  PendingWrite(std::string port, std::uint8_t slave, std::uint16_t address, EncodedWrite write,
               std::shared_ptr<WriteTicket> ticket);
  PendingWrite(PendingWrite&&) noexcept = default;
  PendingWrite& operator=(PendingWrite&&) noexcept = default;
  // An entry destroyed unanswered tells its caller it was dropped.
  ~PendingWrite();

  // Claims the entry for execution; false when its caller has already withdrawn it (then the
  // entry must not touch the device).
  bool begin();
  // Answers the caller once; later answers are ignored.
  void answer(Status result);

  std::string port;  // as the caller wrote it, trimmed
  std::uint8_t slave = 0;
  std::uint16_t address = 0;
  EncodedWrite write;  // encoded by the caller: the loop sends it as it is

 private:
  friend class PendingWriteList;
  std::shared_ptr<WriteTicket> ticket_;
};

class PendingWriteList {
 public:
  // Queues a write; the caller then waits with wait().
  std::shared_ptr<WriteTicket> push(std::string port, std::uint8_t slave, std::uint16_t address,
                                    EncodedWrite write);
  // Waits for the answer until `deadline`; a write still queued then is withdrawn and the
  // time-out text returned; one already executing is waited for.
  Status wait(const std::shared_ptr<WriteTicket>& ticket,
              std::chrono::steady_clock::time_point deadline);
  // Removes and returns, in list order, every entry `match` accepts; the taker calls begin()
  // on each before touching the device.
  std::vector<PendingWrite> take(const std::function<bool(const PendingWrite&)>& match);
  std::size_t size() const;
  // Sleeps until a write is queued after the `seen`-th (counted from the list's start; updated),
  // stop is requested or `deadline` passes, so a taker need not wake to look.
  void wait_queued(std::stop_token stop, std::uint64_t& seen, std::chrono::steady_clock::time_point deadline);

 private:
  void remove(const std::shared_ptr<WriteTicket>& ticket);
  mutable std::mutex mutex_;
  std::condition_variable_any queued_;
  std::uint64_t pushes_ = 0;
  std::vector<PendingWrite> entries_;
};

}  // namespace tavrix::devices::modbus

// One application per user: an exclusive flock on ".instance_lock" in the application data
// folder. The guardian takes it and hands the descriptor to the application it starts, so the
// lock stays held across crashes and restarts and a second start, while either runs, starts no
// second application (it asks the running one for its main window, instance_channel.h).
#pragma once
#include <filesystem>
#include <string>

namespace tavrix::shell {

inline constexpr const char* kInstanceLockFile = ".instance_lock";
// Names the inherited descriptor in the environment of a process started by the holder.
inline constexpr const char* kInstanceLockFdVariable = "TAVRIX_INSTANCE_LOCK_FD";
inline constexpr const char* kAlreadyRunningLine =
    "[Startup] Tavrix is already running for this user; this start ends without touching it.";

class InstanceLock {
 public:
  enum class State { kHeld, kTakenByAnother, kUnavailable };

  // Adopts the descriptor named by TAVRIX_INSTANCE_LOCK_FD when it is this folder's lock and
  // this process holds it; otherwise takes the lock. kUnavailable (the folder or the file
  // cannot be made) is logged: the start goes on unprotected rather than not at all.
  explicit InstanceLock(const std::filesystem::path& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  int fd() const { return fd_; }
  // Lets the processes this one starts share the lock: the descriptor stays open across exec
  // and TAVRIX_INSTANCE_LOCK_FD names it. Changes the environment: call it while the process
  // has one thread, or just before it exits. False when no lock is held.
  bool share_with_next_process() const;

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
};

}  // namespace tavrix::shell

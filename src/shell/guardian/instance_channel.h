// A second start of Tavrix while one runs: the new process asks the running application, through
// a UNIX socket beside the instance lock, to bring its main window to the front (or show it
// again), and then ends with exit code 0. Only the owner of the application data folder can reach
// the socket (mode 0600), and the only request is one word; no network address is involved.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace tavrix::shell {

inline constexpr const char* kInstanceSocketFile = ".instance_socket";
inline constexpr const char* kShowMainRequest = "show_main\n";
inline constexpr const char* kShownReply = "shown\n";
inline constexpr const char* kNoWindowReply = "no window\n";  // a run without a display
inline constexpr const char* kShownRunningLine =
    "[Startup] Tavrix is already running for this user: its main window is shown, and this start ends.";

// Owns the listening socket and its thread, which hands each request to `show_main` and answers
// once it has run: whether a main window is shown now. Made by the process that holds the instance lock, after the desktop shell (its
// thread must not take the stop signals); the destructor stops and joins the thread and removes
// the socket file.
class InstanceChannel {
 public:
  InstanceChannel(const std::filesystem::path& folder, std::function<bool()> show_main);
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  bool listening() const { return listen_fd_ >= 0; }

 private:
  void serve(std::stop_token stop);

  std::filesystem::path folder_;
  std::function<bool()> show_main_;
  int listen_fd_ = -1;
  int wake_fds_[2] = {-1, -1};
  std::jthread thread_;  // last: it uses the members above
};

// True when the application running in `folder` answered that its main window is shown; false
// when none answered in time or it has no windows.
bool ask_running_instance_to_show_main(const std::filesystem::path& folder,
                                       std::chrono::milliseconds bound = std::chrono::seconds(10));

}  // namespace tavrix::shell

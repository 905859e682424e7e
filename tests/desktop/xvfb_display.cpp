/*
 * Starts a virtual X server and then a window manager as child processes, and keeps their pids so
 * that the destructor can end them. The constructor runs the whole start: a pipe brings back the
 * display number, DISPLAY is exported, and the root window is polled until the window manager
 * announces itself. A step that fails leaves its text in error_, which is what ok() tests.
 */
#include "desktop/xvfb_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testing/time_scale.h"

namespace tavrix::testing {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(15);

// Both children die with the test process, even when it crashes.
int spawn(const std::vector<std::string>& argv, int keep_fd) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int null_fd = ::open("/dev/null", O_RDWR);
  if (null_fd >= 0) {
    ::dup2(null_fd, STDIN_FILENO);
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
  }
  // Of descriptors 3 to 1023 the child keeps only keep_fd, the pipe end the server writes its
  // number to; -1 matches none, so all of them are closed.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keep_fd) ::close(fd);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// A true result also reaps the child, so it comes once per child; a later call gets an error from
// waitpid and returns false.
bool exited(int pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

// SIGTERM gets about two seconds (100 polls, 20 ms apart) before SIGKILL and a blocking wait.
// Setting pid to -1 makes a repeated call return at once.
void stop(int& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  pid = -1;
}

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
bool window_manager_running(Display* display) {
  // With only-if-exists set to True the lookup gives None until some client has created the atom,
  // which means no window manager has announced itself yet.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  const bool present = status == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return present;
}

}  // namespace

const XvfbDisplay& XvfbDisplay::shared() {
  static XvfbDisplay display;
  return display;
}

XvfbDisplay::XvfbDisplay() { start(); }

XvfbDisplay::~XvfbDisplay() {
  // The window manager is a client of the server, so it goes first.
  stop(window_manager_pid_);
  stop(server_pid_);
}

void XvfbDisplay::start() {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  server_pid_ = spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", "1600x1000x24",
                       "-nolisten", "tcp"},
                      pipe_fds[1]);
  ::close(pipe_fds[1]);
  // One deadline covers both the server's report and the window manager's start below.
  const auto deadline = deadline_after(kStartTimeout);

  // Xvfb writes the display number and a line end once it accepts clients.
  std::string number;
  // The number may arrive in pieces: "9" and then "9\n" gather to "99\n", which becomes ":99".
  // With the parent's write end closed, a server that dies ends the loop through a read of 0.
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[16];
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    error_ = "Xvfb did not report a display";
    stop(server_pid_);
    return;
  }
  display_ = ":" + number;
  ::setenv("DISPLAY", display_.c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");

  // DISPLAY has to be set before this, because the child inherits it to find the server.
  window_manager_pid_ = spawn({"openbox", "--sm-disable"}, -1);
  Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) {
    error_ = "cannot open " + display_;
    return;
  }
  bool managed = false;
  // A child that has already ended, such as one that left with 127 because exec failed, stops the
  // wait early.
  while (std::chrono::steady_clock::now() < deadline && !exited(window_manager_pid_)) {
    if (window_manager_running(x)) {
      managed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(x);
  if (!managed) error_ = "openbox did not start on " + display_;
}

}  // namespace tavrix::testing

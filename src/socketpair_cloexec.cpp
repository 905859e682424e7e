// Every socket pair made in the application process is close-on-exec. libcurl makes the wake-up
// pair of each transfer handle without the flag and has no option for it, so each program the
// process starts (the windows' web helpers inherit every open descriptor) would keep a copy for
// its whole life. The binary exports its symbols, so this definition takes the libraries' calls.
// A pair meant for a child is handed over by the spawn, which clears the flag on that descriptor.
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int socketpair(int domain, int type, int protocol, int fds[2]) {
  return static_cast<int>(::syscall(SYS_socketpair, domain, type | SOCK_CLOEXEC, protocol, fds));
}

/*
 * Lists this process's open descriptors, then sets close-on-exec where it is missing.
 */
#include "desktop/descriptor_inheritance.h"

#include <dirent.h>
#include <fcntl.h>

#include <cstdlib>
#include <vector>

namespace tavrix::desktop {

int mark_descriptors_close_on_exec() {
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return 0;
  // The listing's own descriptor appears in it too, and is closed before marking starts.
  const int own = ::dirfd(listing);
  std::vector<int> open;
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // The whole name must be a number, which drops "." and "..".
    if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == own) continue;
    open.push_back(static_cast<int>(fd));
  }
  ::closedir(listing);
  int marked = 0;
  for (const int fd : open) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC) != 0) continue;
    if (::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0) ++marked;
  }
  return marked;
}

}  // namespace tavrix::desktop

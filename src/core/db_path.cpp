/*
 * Keeps the database path in one mutex-guarded holder and mirrors changes into the environment
 * variable. The variable is read at the first get, unless a set or clear came earlier.
 */
#include "core/db_path.h"

#include <cstdlib>
#include <mutex>

#include <glib.h>

namespace tavrix::core {
namespace {

struct Holder {
  std::mutex mutex;
  bool loaded = false;  // the environment is read once; afterwards this holder is the truth
  std::optional<std::string> value;
};

Holder& holder() {
  static Holder h;
  return h;
}

}  // namespace

std::optional<std::string> db_path_get() {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  if (!h.loaded) {
    h.loaded = true;
    const char* v = std::getenv(kDbPathVariable);
    // Text that is not UTF-8 counts as unset and is not read again; an empty variable gives an
    // empty string.
    if (v != nullptr && g_utf8_validate(v, -1, nullptr)) h.value = std::string(v);
  }
  return h.value;
}

void db_path_set(const std::string& path) {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  h.loaded = true;
  h.value = path;
  ::setenv(kDbPathVariable, path.c_str(), 1);
}

void db_path_clear() {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  h.loaded = true;
  h.value.reset();
  ::unsetenv(kDbPathVariable);
}

}  // namespace tavrix::core

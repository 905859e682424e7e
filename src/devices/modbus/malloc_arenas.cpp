/*
 * Caps glibc's arena count through mallopt, which returns 1 on success; a refusal is logged and
 * otherwise ignored.
 */
#include "devices/modbus/malloc_arenas.h"

#include <malloc.h>

#include "core/logging.h"
#include "devices/modbus/value_decoding.h"

namespace tavrix::devices::modbus {

void bound_malloc_arenas(int max_arenas) {
  if (::mallopt(M_ARENA_MAX, max_arenas) != 1)
    core::logger(kModbusLogTarget)->warn("the malloc arenas could not be bounded to {}", max_arenas);
}

}  // namespace tavrix::devices::modbus

/*
 * Flushes the registered spdlog loggers before the stdio buffers they may write into, since _exit
 * flushes neither.
 */
#include "shell/process_exit.h"

#include <unistd.h>

#include <cstdio>

#include <spdlog/spdlog.h>

namespace tavrix::shell {

void exit_process(int exit_code) {
  spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(exit_code);
}

}  // namespace tavrix::shell

/*
 * Collects the start-up settings from the environment into one struct of optional values, without
 * checking that a port is a number or that a file exists.
 */
#include "app/start_environment.h"

#include <cstdlib>

namespace tavrix::app {
namespace {

std::optional<std::filesystem::path> path_variable(const char* name) {
  const char* value = std::getenv(name);
  // The text is copied into the path, because a later setenv may invalidate getenv's pointer.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

StartEnvironment read_start_environment() {
  StartEnvironment environment;
  if (const char* port = std::getenv(kApiPortVariable); port != nullptr) environment.api_port = port;
  if (const char* port = std::getenv(kMobilePortVariable); port != nullptr) environment.mobile_port = port;
  environment.vec0_file = path_variable(kVec0PathVariable);
  environment.bacnet_write_trace_file = path_variable(kBacnetWriteTraceVariable);
  return environment;
}

}  // namespace tavrix::app

/*
 * Turns a libzip error code into text, copied before the error object releases its own.
 */
#include "core/zip_error_text.h"

#include <zip.h>

namespace tavrix::core {

std::string zip_error_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace tavrix::core

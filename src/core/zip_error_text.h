// libzip's text for one of its error codes, as the backup, import and update replies show it.
#pragma once
#include <string>

namespace tavrix::core {

std::string zip_error_text(int code);

}  // namespace tavrix::core

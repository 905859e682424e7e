// libzip's text for one of its error codes, as the backup and import replies show it.
#pragma once
#include <string>

namespace tavrix::project {

std::string zip_error_text(int code);

}  // namespace tavrix::project

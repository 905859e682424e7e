// A picture of the whole private display, kept under the build's ui-artefacts folder so that a
// failed or odd run can be looked at afterwards.
#pragma once
#include <string>

namespace tavrix::testing {

// Saves the screen as `name` (a PNG); nothing when the display cannot be read.
void keep_screenshot(const std::string& name);

}  // namespace tavrix::testing

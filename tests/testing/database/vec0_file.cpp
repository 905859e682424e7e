// Test programs load the build's copy of vec0, set the way the application's start-up sets it,
// before any test opens a database.
#include "database/init_database.h"

namespace {

const bool kVec0FileSet = [] {
  tavrix::database::set_vec0_file(std::filesystem::path(TAVRIX_VEC0_FILE));
  return true;
}();

}  // namespace

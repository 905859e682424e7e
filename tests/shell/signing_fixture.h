// Key pairs and signatures made by Debian's minisign program in a test's own folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/base64.h"
#include "testing/file_text.h"

namespace tavrix::shell::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;

using tavrix::testing::file_text;
using tavrix::testing::write_text;

inline void run(const std::string& command) {
  if (std::system((command + " </dev/null >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("failed: " + command);
}

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

class SigningKey {
 public:
  SigningKey(const std::filesystem::path& folder, const std::string& name)
      : public_file_(folder / (name + ".pub")), secret_file_(folder / (name + ".key")) {
    std::filesystem::create_directories(folder);
    run("minisign -G -W -p " + quoted(public_file_) + " -s " + quoted(secret_file_));
  }
  // The key as install.json holds it: Base64 of the two-line key file.
  std::string setting() const { return core::base64_encode(file_text(public_file_)); }
  std::string key_file_text() const { return file_text(public_file_); }

  // The .minisig text for the file, prehashed unless `legacy`.
  std::string sign(const std::filesystem::path& file, const std::string& trusted_comment, bool legacy = false) const {
    const auto signature = std::filesystem::path(file.string() + ".minisig");
    run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + quoted(secret_file_) + " -m " + quoted(file) +
        " -x " + quoted(signature) + " -t '" + trusted_comment + "'");
    return file_text(signature);
  }

 private:
  std::filesystem::path public_file_;
  std::filesystem::path secret_file_;
};

}  // namespace tavrix::shell::testing

// A libcurl easy handle owned by one caller, with the process-wide initialisation done once.
// TLS peers are always verified: the handle never turns verification off.
#pragma once
#include <string>

typedef void CURL;

namespace tavrix::devices::rest {

class CurlHandle {
 public:
  CurlHandle();
  ~CurlHandle();
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  bool valid() const { return curl_ != nullptr; }
  CURL* get() const { return curl_; }
  // Back to libcurl's defaults, then the settings every REST request shares.
  void reset();

 private:
  CURL* curl_ = nullptr;
};

// The error buffer's text when it has one, else libcurl's text for the code.
std::string curl_error_text(int code, const char* buffer);

}  // namespace tavrix::devices::rest

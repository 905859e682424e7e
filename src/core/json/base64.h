// Transitional: base64 lives in core/base64.h (namespace tavrix::core). This file goes once
// nothing includes it.
#pragma once
#include "core/base64.h"

namespace tavrix::core::json {
using core::base64_encode;
using core::data_url;
}  // namespace tavrix::core::json

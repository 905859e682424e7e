// Transitional: SipHash lives in core/siphash.h (namespace tavrix::core). This file goes once
// nothing includes it.
#pragma once
#include "core/siphash.h"

namespace tavrix::core::json {
using core::file_digest_hex;
using core::FileDigest;
using core::siphash;
using core::SipHasher;
}  // namespace tavrix::core::json

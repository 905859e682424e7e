// Reading one ZIP entry's content in pieces, whatever its method: libzip's own decoders for
// store, deflate and bzip2, libzstd and liblzma on the raw data for zstd (93) and xz (95), which
// this libzip cannot decode. Size and CRC are checked against the central directory either way.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include <zip.h>

#include "core/result.h"

namespace tavrix::project {

inline constexpr std::uint16_t kZipMethodZstd = 93;
inline constexpr std::uint16_t kZipMethodXz = 95;

inline constexpr const char* kEntryEncryptedText = "Encrypted entries are not supported";
inline constexpr const char* kEntryTooLongText = "Entry holds more data than its header says";
inline constexpr const char* kEntryTooShortText = "Entry holds less data than its header says";
inline constexpr const char* kEntryCrcText = "CRC error";
inline constexpr const char* kEntryCorruptText = "Compressed data invalid";

// Calls `write` with consecutive pieces of the entry; its first error ends the read. Never
// produces more than the size the central directory gives, so a lying header cannot fill the disk.
Status read_zip_entry(zip_t* zip, zip_uint64_t index, const std::function<Status(std::string_view)>& write);

}  // namespace tavrix::project

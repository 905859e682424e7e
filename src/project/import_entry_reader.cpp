/*
 * Streams one ZIP entry to the caller's callback in decompressed pieces, without collecting the
 * whole entry first. read_zip_entry picks the path: libzip decompresses the methods it supports,
 * while zstd and xz entries that the linked libzip cannot decode are read as stored bytes and
 * decoded here. On each path read_raw pulls the input and CheckedOutput stands before the
 * callback, holding the data to the size and CRC in the entry's metadata. Pieces are handed on
 * before the final checks, so a caller must discard what it received when the returned Status is
 * an error.
 */
#include "project/import_entry_reader.h"

#include <lzma.h>
#include <zstd.h>

#include <memory>
#include <string>
#include <vector>

namespace tavrix::project {
namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;
// xz streams made with the strongest presets need 64 MiB of dictionary; more is not a package.
constexpr std::uint64_t kXzMemoryLimit = 256ull * 1024 * 1024;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

// Counts and checksums what is handed on, refusing anything beyond the declared size.
class CheckedOutput {
 public:
  // Keeps a reference to `write`, so the callable must outlive this object.
  CheckedOutput(const zip_stat_t& stat, const std::function<Status(std::string_view)>& write)
      : expected_size_(stat.size), expected_crc_(stat.crc), write_(write) {}

  // A piece that would pass the declared size is refused whole: with 10 bytes declared and 8 done,
  // a piece of 3 exceeds the remaining 2 and none of it reaches the callback.
  Status put(const char* data, std::size_t size) {
    // read_raw ends with an empty piece, and a decoder call may produce nothing; neither should
    // reach the callback.
    if (size == 0) return {};
    if (size > expected_size_ - done_) return make_error(kEntryTooLongText);
    done_ += size;
    // ZIP uses the same CRC-32 as xz. Passing the previous value back in continues the checksum
    // across pieces.
    crc_ = lzma_crc32(reinterpret_cast<const std::uint8_t*>(data), size, crc_);
    return write_(std::string_view(data, size));
  }
  // Catches an entry that ended early, which put() cannot see.
  Status finish(bool check_crc) const {
    if (done_ != expected_size_) return make_error(kEntryTooShortText);
    if (check_crc && crc_ != expected_crc_) return make_error(kEntryCrcText);
    return {};
  }

 private:
  std::uint64_t expected_size_;
  std::uint32_t expected_crc_;
  // Never exceeds expected_size_, so the subtraction in put() cannot wrap around.
  std::uint64_t done_ = 0;
  std::uint32_t crc_ = 0;
  const std::function<Status(std::string_view)>& write_;
};

// Reads raw bytes until the end of the entry; `feed` gets each piece, `last` marks the end.
template <class Feed>
Status read_raw(zip_file_t* file, Feed&& feed) {
  std::vector<char> in(kChunkBytes);
  for (;;) {
    const zip_int64_t n = zip_fread(file, in.data(), in.size());
    if (n < 0) return make_error(zip_file_strerror(file));
    // The end is reported as a call of its own with size 0, which lets a decoder flush or judge
    // whether its stream was complete.
    if (Status fed = feed(in.data(), static_cast<std::size_t>(n), n == 0); !fed) return fed;
    if (n == 0) return {};
  }
}

// The context keeps its state between pieces, so a frame may be split anywhere across reads.
Status decode_zstd(zip_file_t* file, CheckedOutput& out) {
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  if (!ctx) return make_error("Out of memory");
  std::vector<char> buffer(ZSTD_DStreamOutSize());
  std::size_t pending = 1;  // 0 exactly when the last frame ended
  Status decoded = read_raw(file, [&](const char* data, std::size_t size, bool last) -> Status {
    if (last) return pending == 0 ? Status{} : make_error(kEntryCorruptText);
    ZSTD_inBuffer input{data, size, 0};
    bool output_full = false;
    // Output can stay buffered after the input is used up; it comes out while the buffer fills.
    while (input.pos < input.size || output_full) {
      ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
      pending = ZSTD_decompressStream(ctx.get(), &output, &input);
      if (ZSTD_isError(pending)) return make_error(std::string(kEntryCorruptText) + ": " + ZSTD_getErrorName(pending));
      if (Status put = out.put(buffer.data(), output.pos); !put) return put;
      output_full = output.pos == output.size;
    }
    return {};
  });
  if (!decoded) return decoded;
  return out.finish(true);
}

Status decode_xz(zip_file_t* file, CheckedOutput& out) {
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&stream, kXzMemoryLimit, LZMA_CONCATENATED) != LZMA_OK) return make_error("Out of memory");
  std::unique_ptr<lzma_stream, decltype(&lzma_end)> guard(&stream, lzma_end);
  std::vector<std::uint8_t> buffer(kChunkBytes);
  bool ended = false;
  Status decoded = read_raw(file, [&](const char* data, std::size_t size, bool last) -> Status {
    stream.next_in = reinterpret_cast<const std::uint8_t*>(data);
    stream.avail_in = size;
    // With LZMA_CONCATENATED the decoder cannot know that no further stream follows, so it reports
    // LZMA_STREAM_END only once it is given LZMA_FINISH.
    const lzma_action action = last ? LZMA_FINISH : LZMA_RUN;
    // On the last call there is no input left, yet the loop must still run to drain buffered
    // output and reach the stream end.
    while (!ended && (stream.avail_in > 0 || last)) {
      stream.next_out = buffer.data();
      stream.avail_out = buffer.size();
      // The result is judged after the output is handed on, since the call that returns
      // LZMA_STREAM_END may also produce bytes. Exceeding kXzMemoryLimit is reported as a corrupt
      // entry too.
      const lzma_ret ret = lzma_code(&stream, action);
      if (Status put = out.put(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out); !put)
        return put;
      const std::size_t produced = buffer.size() - stream.avail_out;
      if (ret == LZMA_STREAM_END) {
        ended = true;
      } else if (ret != LZMA_OK || (last && produced == 0)) {
        return make_error(kEntryCorruptText);  // bad data, or the input ended inside the stream
      }
    }
    return {};
  });
  if (!decoded) return decoded;
  if (!ended) return make_error(kEntryCorruptText);
  return out.finish(true);
}

}  // namespace

Status read_zip_entry(zip_t* zip, zip_uint64_t index, const std::function<Status(std::string_view)>& write) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0) return make_error(zip_strerror(zip));
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    return make_error(kEntryEncryptedText);
  CheckedOutput out(stat, write);

  // The second argument 0 asks about decompression, not compression.
  const bool raw = (stat.comp_method == kZipMethodZstd || stat.comp_method == kZipMethodXz) &&
                   !zip_compression_method_supported(stat.comp_method, 0);
  ZipFile file(zip_fopen_index(zip, index, raw ? ZIP_FL_COMPRESSED : 0));
  if (!file) return make_error(zip_strerror(zip));
  if (raw) return stat.comp_method == kZipMethodZstd ? decode_zstd(file.get(), out) : decode_xz(file.get(), out);

  // libzip checks the CRC itself when the read reaches the end.
  Status copied = read_raw(file.get(), [&](const char* data, std::size_t size, bool) { return out.put(data, size); });
  if (!copied) return copied;
  return out.finish(false);
}

}  // namespace tavrix::project

/*
 * Turns history rows into CSV text and appends them to a day file. append_day_rows builds the
 * whole batch in memory through csv_record, with the header in front when the file is new. It
 * reports success only after write, flush and close have all succeeded.
 */
#include "engines/historian/day_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/text.h"

namespace tavrix::engines::historian {
namespace {

constexpr std::size_t kWriteBufferBytes = 8 * 1024;

void append_field(std::string& out, std::string_view field) {
  // A bare comma would split the field in two and a bare line break would end the record early.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out += core::double_quoted(field);
}

std::string system_error_text(const std::filesystem::path& file, int error) {
  return file.string() + ": " + std::strerror(error);
}

}  // namespace

std::string csv_record(const std::vector<std::string_view>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) out += ',';
    append_field(out, fields[i]);
  }
  out += '\n';
  return out;
}

Status append_day_rows(const std::filesystem::path& file, const std::vector<HistoryRow>& rows) {
  std::error_code ec;
  // Asked before fopen, because append mode creates a missing file and the header would then never
  // be written.
  const bool existed = std::filesystem::exists(file, ec);
  // "a": every write lands at the end, so a crash can cost the last rows but never the earlier;
  // "e": close-on-exec.
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "ae"), &std::fclose);
  if (!out) return make_error(system_error_text(file, errno));
  std::setvbuf(out.get(), nullptr, _IOFBF, kWriteBufferBytes);
  std::string text;
  if (!existed) text = csv_record({kDayFileHeader.begin(), kDayFileHeader.end()});
  for (const auto& row : rows) text += csv_record({row.time, row.tag_id, row.tag_name, row.value_text});
  if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() || std::fflush(out.get()) != 0)
    return make_error(system_error_text(file, errno));
  // Released first so that the result of fclose can be checked without the unique_ptr closing the
  // stream a second time.
  FILE* raw = out.release();
  if (std::fclose(raw) != 0) return make_error(system_error_text(file, errno));
  return {};
}

}  // namespace tavrix::engines::historian

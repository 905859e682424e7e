/*
 * Fetches an update manifest, downloads and verifies the package it names, and installs that
 * package as a versioned folder. The usual order is create, check, download, install, with the
 * manifest and then the package path handed from one step to the next. Nothing is unpacked until
 * the caller passes a package to install, which does not verify signatures itself, so it must get
 * a file that download returned. New files are built under temporary names and renamed into place,
 * and the switch of the current link comes last.
 */
#include "shell/update/updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <random>

#include "core/file_write.h"
#include "core/logging.h"
#include "core/places.h"
#include "core/zip_error_text.h"
#include "http/outbound_client.h"
#include "shell/log_target.h"
#include "shell/update/minisign.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr zip_int64_t kMaxPackageEntries = 100000;

// Gives temporary names that differ between runs, so leftovers of an interrupted one do not get in
// the way.
std::string random_suffix() {
  std::random_device device;
  return std::to_string(device()) + std::to_string(device());
}

bool is_https(std::string_view url) {
  return url.size() > 8 && (url.substr(0, 8) == "https://" || url.substr(0, 8) == "HTTPS://");
}

// One transfer on its own client: HTTPS only, redirects only to HTTPS, bounded times.
class Transfer {
 public:
  Transfer(const UpdaterOptions& options, const std::string& url, std::chrono::milliseconds total_timeout) {
    http::OutboundOptions outbound;
    outbound.connect_timeout = options.connect_timeout;
    outbound.total_timeout = total_timeout;
    outbound.protocols = "https";
    outbound.max_redirects = 5;
    if (options.ca_file) outbound.ca_file = options.ca_file->c_str();
    // The URL and limits are set before the header callback is added to the same handle. The
    // callback receives this object's address.
    client_.prepare(url, outbound);
    curl_easy_setopt(client_.handle(), CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(client_.handle(), CURLOPT_HEADERDATA, this);
  }
  // Copying is ruled out because curl keeps a pointer to this object for the header callback.
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* handle() { return client_.handle(); }
  void accept(const char* media_type) { client_.add_header(std::string("Accept: ") + media_type); }

  // The transfer's failure text, or its status with the reason phrase.
  Result<long> perform() { return client_.perform(); }
  // Gives "404 Not Found", or just "404" when the server sent no reason phrase, as with HTTP/2.
  std::string status_text(long status) const {
    return reason_.empty() ? std::to_string(status) : std::to_string(status) + " " + reason_;
  }

 private:
  // Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found").
  static size_t on_header(char* data, size_t size, size_t count, void* self) {
    // curl does not end header data with a zero byte, so the length has to come from size and
    // count.
    const std::string_view line(data, size * count);
    auto* transfer = static_cast<Transfer*>(self);
    if (line.starts_with("HTTP/")) {
      // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13.
      // Without a second space it is empty.
      const auto first = line.find(' ');
      const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
      std::string reason = second == std::string_view::npos ? "" : std::string(line.substr(second + 1));
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) reason.pop_back();
      // Each response in a redirect chain replaces the reason, so the one left belongs to the
      // final status.
      transfer->reason_ = std::move(reason);
    }
    return size * count;
  }

  http::OutboundClient client_;
  std::string reason_;
};

// The flag lets check tell a body cut off for its size from a network failure.
struct TextSink {
  std::string text;
  bool too_long = false;
};

size_t append_text(char* data, size_t size, size_t count, void* sink_pointer) {
  auto* sink = static_cast<TextSink*>(sink_pointer);
  // Tested before appending, so the text stays within 1048576 bytes; exactly that size is still
  // accepted. Returning 0 for a non-empty piece makes curl abort the transfer.
  if (sink->text.size() + size * count > kMaxManifestBytes) {
    sink->too_long = true;
    return 0;
  }
  sink->text.append(data, size * count);
  return size * count;
}

// Working state of one package transfer. The pointers are borrowed, so the file, the curl handle
// and the callback must stay valid until perform returns.
struct FileSink {
  std::FILE* file = nullptr;
  CURL* curl = nullptr;
  const ChunkCallback* on_chunk = nullptr;
  std::uint64_t written = 0;
  std::uint64_t limit = 0;
  bool too_large = false;
  bool write_failed = false;
};

size_t write_chunk(char* data, size_t size, size_t count, void* sink_pointer) {
  auto* sink = static_cast<FileSink*>(sink_pointer);
  const std::uint64_t length = size * count;
  // The limit counts bytes actually received, so it holds even when the server announces no length
  // or a wrong one.
  if (sink->written + length > sink->limit) {
    sink->too_large = true;
    return 0;
  }
  if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->write_failed = true;
    return 0;
  }
  sink->written += length;
  // curl reports -1 while the length is unknown, and the callback then gets no total. It is asked
  // for with each chunk because it is known only once the headers have arrived.
  curl_off_t total = -1;
  curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
  if (*sink->on_chunk)
    (*sink->on_chunk)(length, total >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(total))
                                         : std::nullopt);
  return length;
}

// A package entry's name as a path below the folder: plain components only.
std::optional<fs::path> entry_path(std::string_view name) {
  // Absolute names and backslashes are refused outright, not rewritten.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return std::nullopt;
  fs::path relative;
  for (const auto& part : fs::path(std::string(name))) {
    const auto text = part.string();
    // A trailing slash produces an empty last part, so "bin/" becomes "bin", whereas "bin/../x" is
    // refused at its "..".
    if (text.empty()) continue;
    if (text == "." || text == "..") return std::nullopt;
    relative /= part;
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

// Stops at the first bad entry and leaves what was written so far; the caller removes the folder.
// The archive is opened read-only and closed with zip_discard, as there is nothing to save.
Status unpack(const fs::path& package, const fs::path& folder) {
  int open_error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(package.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &open_error),
                                                     &zip_discard);
  if (!zip) {
    return make_error("The update package cannot be opened: " + core::zip_error_text(open_error));
  }
  const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
  // libzip returns -1 for a missing archive, and the upper bound keeps a huge entry list from
  // filling the disk with small files.
  if (entries < 0 || entries > kMaxPackageEntries) return make_error("The update package holds too many entries");
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) return make_error("The update package has an unreadable entry");
    const std::string_view entry(name);
    const auto relative = entry_path(entry);
    if (!relative) return make_error("The update package has an entry outside its folder: " + std::string(entry));
    const fs::path target = folder / *relative;
    std::error_code ec;
    // Zip archives mark a folder by a trailing slash; such an entry has no content to copy.
    if (entry.back() == '/') {
      fs::create_directories(target, ec);
      if (ec) return make_error("Cannot create " + target.string() + ": " + ec.message());
      continue;
    }
    // An archive need not list a folder before its files, or at all, so parents are created on
    // demand.
    fs::create_directories(target.parent_path(), ec);
    if (ec) return make_error("Cannot create " + target.parent_path().string() + ": " + ec.message());
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Used when the entry carries no Unix attributes; such a file is not executable.
    mode_t mode = 0644;
    if (zip_file_get_external_attributes(zip.get(), static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Unix archives keep the file mode in the upper 16 bits: 0x81ED0000 gives octal 100755, a
      // regular file with execute bits. Only that execute bit matters, so the result is 0755 or
      // 0644 and set-user-id bits are dropped.
      const mode_t unix_mode = static_cast<mode_t>(attributes >> 16);
      // A link could lead later entries out of the folder, so the whole package is refused.
      if (S_ISLNK(unix_mode)) return make_error("The update package holds a link: " + std::string(entry));
      if (unix_mode & 0111) mode = 0755;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0),
                                                          &zip_fclose);
    if (!in) return make_error("The update package entry cannot be read: " + std::string(entry));
    // O_EXCL makes a second entry with the same path fail instead of overwriting the first, and an
    // existing link at the target is not followed.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return make_error("Cannot write " + target.string() + ": " + std::strerror(errno));
    char buffer[1 << 16];
    bool ok = true;
    while (ok) {
      const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
      if (n < 0) ok = false;
      if (n <= 0) break;
      for (zip_int64_t done = 0; done < n && ok;) {
        // write may take less than asked: after 40000 of 65536 bytes the loop goes on with the
        // remaining 25536.
        const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
        if (w <= 0) ok = false;
        else done += w;
      }
    }
    // The contents are forced to disk before the folder is renamed, so after a power loss the
    // final name does not point at files with missing data.
    if (ok && ::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok) return make_error("The update package entry cannot be unpacked: " + std::string(entry));
  }
  return {};
}

// Syncing a directory makes renames and new names in it durable. It is best effort: a failure is
// not reported.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

fs::path default_install_prefix() { return core::app_state_dir() / "app"; }

Result<Updater> Updater::create(UpdaterOptions options) {
  if (options.manifest_url.empty()) return make_error(kNoManifestUrlText);
  if (!is_https(options.manifest_url)) return make_error(kNotHttpsText + options.manifest_url);
  if (options.public_key.empty()) return make_error(kNoPublicKeyText);
  // The key is parsed only to report a bad one before any network traffic; download parses it
  // again from the options.
  if (auto key = parse_minisign_public_key(options.public_key); !key) return make_error(key.error());
  return Updater(std::move(options));
}

// An error, an empty optional for "nothing newer", and a manifest are three distinct results. The
// manifest itself is not signed, so its version is only a claim until download compares it with
// the signature.
Result<std::optional<UpdateManifest>> Updater::check() const {
  Transfer transfer(options_, options_.manifest_url, options_.manifest_timeout);
  TextSink sink;
  curl_easy_setopt(transfer.handle(), CURLOPT_WRITEFUNCTION, &append_text);
  curl_easy_setopt(transfer.handle(), CURLOPT_WRITEDATA, &sink);
  transfer.accept("application/json");
  auto status = transfer.perform();
  // Tested before status, because the aborted transfer would otherwise be reported as a general
  // curl write error.
  if (sink.too_long) return make_error("The update manifest is larger than allowed");
  if (!status) return make_error(status.error());
  if (*status < 200 || *status > 299)
    return make_error("Manifest request failed with status: " + transfer.status_text(*status));
  auto manifest = parse_update_manifest(sink.text, options_.platform);
  if (!manifest) return make_error(manifest.error());
  // Without this an unreadable version would look like "no update", since is_newer_version answers
  // false for it.
  if (!parse_version(manifest->version)) return make_error("The update manifest's version is not a version: " + manifest->version);
  if (!is_newer_version(manifest->version, options_.current_version)) return std::optional<UpdateManifest>{};
  return std::optional<UpdateManifest>(std::move(*manifest));
}

// Returns the path of a verified package, which the caller then owns. Once the file has been
// created, each error return removes it.
Result<fs::path> Updater::download(const UpdateManifest& update, const ChunkCallback& on_chunk) const {
  if (!is_https(update.url)) return make_error(kNotHttpsText + update.url);
  // Checked before a byte is fetched: a signature that cannot bind this version is refused.
  auto signature = parse_minisign_signature(update.signature);
  if (!signature) return make_error(signature.error());
  const auto key = parse_minisign_public_key(options_.public_key);
  if (!key) return make_error(key.error());

  std::error_code ec;
  fs::create_directories(options_.download_dir, ec);
  if (ec) return make_error("Cannot create " + options_.download_dir.string() + ": " + ec.message());
  const fs::path file = options_.download_dir / ("package-" + random_suffix() + ".zip");
  // Mode "x" fails if the file exists, and "e" closes the handle in child processes.
  std::unique_ptr<std::FILE, decltype(&std::fclose)> out(std::fopen(file.c_str(), "wbxe"), &std::fclose);
  if (!out) return make_error("Cannot write " + file.string() + ": " + std::strerror(errno));
  // Closes the file before deleting it. Errors of the removal are dropped so that the original one
  // is reported.
  const auto remove_file = [&] {
    out.reset();
    fs::remove(file, ec);
  };

  // No total bound: a large package on a slow line takes long; a stalled one is given up below.
  Transfer transfer(options_, update.url, std::chrono::milliseconds(0));
  // The sink starts at zero bytes written and borrows out, which therefore stays open until the
  // transfer has ended.
  FileSink sink{out.get(), transfer.handle(), &on_chunk, 0, options_.max_package_bytes};
  curl_easy_setopt(transfer.handle(), CURLOPT_WRITEFUNCTION, &write_chunk);
  curl_easy_setopt(transfer.handle(), CURLOPT_WRITEDATA, &sink);
  // curl gives up when the rate stays under one byte per second for the whole stall time.
  curl_easy_setopt(transfer.handle(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(transfer.handle(), CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stall_timeout.count()));
  // A status outside 2xx ends the transfer before its body is taken for the package.
  curl_easy_setopt(transfer.handle(), CURLOPT_FAILONERROR, 0L);
  transfer.accept("application/octet-stream");
  auto status = transfer.perform();
  // The status comes first, as the body of an error reply is not a package and its text would
  // mislead.
  if (status && (*status < 200 || *status > 299)) {
    remove_file();
    return make_error(kDownloadStatusText + transfer.status_text(*status));
  }
  // The sink's own reasons go before the transfer error, which would only say that writing failed.
  if (sink.too_large) {
    remove_file();
    return make_error("The update package is larger than allowed");
  }
  if (sink.write_failed) {
    remove_file();
    return make_error("Cannot write " + file.string());
  }
  if (!status) {
    remove_file();
    return make_error(status.error());
  }
  // Buffered bytes may reach the disk only now, so a full disk can show up here for the first
  // time.
  if (std::fflush(out.get()) != 0) {
    remove_file();
    return make_error("Cannot write " + file.string());
  }
  // Closed before the check, which opens the file again by its path and so reads what was really
  // stored.
  out.reset();
  core::logger(kShellLogTarget)->info("download finished");

  auto comment = verify_minisign_file(file, *signature, *key);
  if (!comment) {
    fs::remove(file, ec);
    return make_error(comment.error());
  }
  const auto version = signed_version(*comment);
  if (!version) {
    fs::remove(file, ec);
    return make_error(kUnsignedVersionText);
  }
  // Compared as text, so "1.3" does not match "1.3.0". This ties the package to the manifest
  // entry: an older package with a valid signature is refused.
  if (*version != update.version) {
    fs::remove(file, ec);
    return make_error("The update signature is for version " + *version + ", not " + update.version);
  }
  // Tested again on the signed version, because the manifest comes from the caller and need not
  // have passed through check.
  if (!is_newer_version(*version, options_.current_version)) {
    fs::remove(file, ec);
    return make_error("The signed update version " + *version + " is not newer than " + options_.current_version);
  }
  return file;
}

Status Updater::install(const fs::path& package, const std::string& version) const {
  // The version becomes a folder name below. Since parse_version admits only digits and single
  // inner dots, it cannot hold a slash or be "..".
  if (!parse_version(version)) return make_error("Not a version: " + version);
  const fs::path versions = options_.install_prefix / kVersionsFolder;
  std::error_code ec;
  fs::create_directories(versions, ec);
  if (ec) return make_error("Cannot create " + versions.string() + ": " + ec.message());

  // Unpacked beside its final place, then moved there in one rename.
  const fs::path staging = versions / ("." + version + ".staging-" + random_suffix());
  // Staging sits in the same folder as the target because a rename works only within one file
  // system.
  fs::create_directory(staging, ec);
  if (ec) return make_error("Cannot create " + staging.string() + ": " + ec.message());
  if (auto unpacked = unpack(package, staging); !unpacked) {
    fs::remove_all(staging, ec);
    return unpacked;
  }
  // A folder without the program would be switched to and never start.
  const fs::path program = staging / kApplicationProgram;
  // The link status is used so that a link does not pass as the program. The execute bit comes
  // from the mode that unpack chose.
  if (!fs::is_regular_file(fs::symlink_status(program)) ||
      (fs::status(program).permissions() & fs::perms::owner_exec) == fs::perms::none) {
    fs::remove_all(staging, ec);
    return make_error(kNoProgramInPackageText);
  }
  sync_folder(staging);
  const fs::path target = versions / version;
  // A rename cannot replace a folder that has content, so an earlier install of this version is
  // moved aside first. If that move fails, the rename below fails as well and reports the reason.
  if (fs::exists(fs::symlink_status(target))) {
    const fs::path old = versions / ("." + version + ".old-" + random_suffix());
    fs::rename(target, old, ec);
    if (!ec) fs::remove_all(old, ec);
  }
  fs::rename(staging, target, ec);
  if (ec) {
    // Saved before the clean-up, which overwrites ec.
    const auto reason = ec.message();
    fs::remove_all(staging, ec);
    return make_error("Cannot install " + target.string() + ": " + reason);
  }
  sync_folder(versions);

  // The switch: a new link renamed over "current", so a start sees the old or the new version.
  const fs::path link = options_.install_prefix / kCurrentLink;
  const fs::path next_link = options_.install_prefix / ("." + std::string(kCurrentLink) + "-" + random_suffix());
  // The target is relative to the install prefix, so the link still works if the whole prefix is
  // moved. It gets a temporary name because a link cannot be created over an existing one.
  fs::create_directory_symlink(fs::path(kVersionsFolder) / version, next_link, ec);
  if (ec) return make_error("Cannot create " + next_link.string() + ": " + ec.message());
  if (::rename(next_link.c_str(), link.c_str()) != 0) {
    // errno is read first, since removing the temporary link may change it. The old link is still
    // in place at this point.
    const std::string reason = std::strerror(errno);
    fs::remove(next_link, ec);
    return make_error("Cannot switch " + link.string() + ": " + reason);
  }
  sync_folder(options_.install_prefix);
  // The package goes only after the switch; on an earlier error it stays in its folder. A failed
  // removal does not undo the install.
  fs::remove(package, ec);
  return {};
}

}  // namespace tavrix::shell

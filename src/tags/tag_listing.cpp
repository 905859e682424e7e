#include "tags/tag_listing.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "core/logging.h"
#include "core/tag_freshness.h"
#include "database/connection.h"
#include "database/swappable_pool.h"
#include "http/status_reply.h"
#include "tags/log_target.h"
#include "tags/tag_columns.h"
#include "tags/tag_data.h"

namespace tavrix::tags {

namespace {

// Looked up on first use: the column table is another file's static, which need not be
// initialised before this file's.
int id_column() {
  static const int index = static_cast<int>(tag_column_index("id"));
  return index;
}
int type_column() {
  static const int index = static_cast<int>(tag_column_index("type"));
  return index;
}


struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The quality member of a polled tag, before the record's closing brace.
void append_quality(std::string& out, std::string_view id, const core::TagFreshness* freshness,
                    core::TagFreshness::Clock::time_point now) {
  if (freshness == nullptr) return;
  const auto state = freshness->state(id, now);
  if (state == core::TagFreshness::State::kNotPolled) return;
  out.pop_back();
  out += R"(,"quality":")";
  out += state == core::TagFreshness::State::kLive ? core::kLiveQualityText : core::kStaleQualityText;
  out += "\"}";
}

// Appends `"id":{...}` for the current row; false (out unchanged) for a row that does not read
// as a tag.
bool append_member(std::string& out, const database::Statement& row, const core::TagFreshness* freshness,
                   core::TagFreshness::Clock::time_point now) {
  auto id = text_column(row, id_column());
  if (!id) return false;
  const std::size_t mark = out.size();
  append_json_string(out, *id);
  out += ':';
  if (!append_tag_row_json(out, row)) {
    out.resize(mark);
    return false;
  }
  append_quality(out, *id, freshness, now);
  return true;
}

// Rows are written once, in arrival order, into one buffer; each group keeps the spans of its
// members, and the reply is assembled group by group at the end. One pass suffices whatever the
// row order, and the buffer is sized from the previous listing so it rarely grows.
std::atomic<std::size_t> g_last_listing_bytes{0};

struct Span {
  std::size_t offset;
  std::size_t length;
};

struct Group {
  std::string key;
  std::vector<Span> members;
};

class Grouper {
 public:
  explicit Grouper(const core::TagFreshness* freshness) : freshness_(freshness) {
    rows_.reserve(g_last_listing_bytes.load(std::memory_order_relaxed) / 8 * 9);
  }

  void add(const database::Statement& row, std::string_view raw_type) {
    Group& group = group_for(raw_type);
    const std::size_t start = rows_.size();
    if (append_member(rows_, row, freshness_, now_)) group.members.push_back({start, rows_.size() - start});
  }

  std::string finish() {
    std::size_t size = rows_.size() + 2;
    for (const auto& g : groups_) size += g.key.size() + 8 + g.members.size();
    std::string out;
    out.reserve(size);
    out += '{';
    bool first_group = true;
    for (const auto& g : groups_) {
      if (g.members.empty()) continue;  // only skipped rows had this type
      if (!first_group) out += ',';
      first_group = false;
      append_json_string(out, g.key);
      out += ":{";
      bool first = true;
      for (const Span& m : g.members) {
        if (!first) out += ',';
        first = false;
        out.append(rows_, m.offset, m.length);
      }
      out += '}';
    }
    out += '}';
    g_last_listing_bytes.store(out.size(), std::memory_order_relaxed);
    return out;
  }

 private:
  Group& group_for(std::string_view raw_type) {
    if (last_ && raw_type == last_raw_) return *last_;
    auto it = by_raw_.find(raw_type);
    std::size_t index;
    if (it != by_raw_.end()) {
      index = it->second;
    } else {
      std::string key = upper_case(raw_type);
      auto found = by_key_.find(key);
      if (found != by_key_.end()) {
        index = found->second;
      } else {
        index = groups_.size();
        by_key_.emplace(key, index);
        groups_.push_back(Group{std::move(key), {}});
      }
      by_raw_.emplace(std::string(raw_type), index);
    }
    last_raw_.assign(raw_type);
    last_ = &groups_[index];
    return *last_;
  }

  const core::TagFreshness* freshness_;
  const core::TagFreshness::Clock::time_point now_ = core::TagFreshness::Clock::now();
  std::string rows_;
  std::deque<Group> groups_;  // a deque keeps last_ valid while groups are added
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> by_raw_;
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> by_key_;
  std::string last_raw_;
  Group* last_ = nullptr;
};

}  // namespace

std::string list_tags_json(const database::SwappableDbPool& pool, bool all, const core::TagFreshness* freshness) {
  std::string sql = select_tag_columns_sql();
  if (!all) sql += " WHERE mobile_expose = 1";
  Grouper grouper(freshness);
  {
    auto guard = pool.read_pool();
    auto conn = guard->acquire();
    if (!conn) {
      log()->debug("{} tag listing found no connection: {}", http::kApiLogPrefix, conn.error());
      return "{}";
    }
    auto walked = (*conn)->for_each_row(sql, {}, [&](const database::Statement& row) {
      if (auto type = text_column(row, type_column())) grouper.add(row, *type);
    });
    if (!walked) {
      log()->debug("{} tag listing failed: {}", http::kApiLogPrefix, walked.error());
      return "{}";
    }
  }
  return grouper.finish();
}

std::string tag_list_version_json(const database::SwappableDbPool& pool, const core::TagFreshness* freshness) {
  // Taken from the listing itself, so no writer of the table (the routes, the pollers, a project
  // switch, another process) can change the list without changing the version.
  const std::string list = list_tags_json(pool, true, freshness);
  char text[64];
  std::snprintf(text, sizeof text, "{\"version\":\"%zx-%016zx\"}", list.size(), std::hash<std::string_view>{}(list));
  return text;
}

std::string list_tags_by_type_json(const database::SwappableDbPool& pool, std::string_view tag_type, bool all,
                                   const core::TagFreshness* freshness) {
  const auto now = core::TagFreshness::Clock::now();
  const std::string key = upper_case(tag_type);
  std::string sql = select_tag_columns_sql();
  sql += all ? " WHERE UPPER(type) = ?" : " WHERE UPPER(type) = ? AND mobile_expose = 1";
  std::string members;
  bool ok = false;
  {
    auto guard = pool.read_pool();
    if (auto conn = guard->acquire()) {
      auto walked = (*conn)->for_each_row(sql, {key}, [&](const database::Statement& row) {
        const std::size_t mark = members.size();
        if (mark != 0) members += ',';
        if (!append_member(members, row, freshness, now)) members.resize(mark);
      });
      ok = walked.ok();
      if (!walked) log()->debug("{} tag listing failed: {}", http::kApiLogPrefix, walked.error());
    }
  }
  if (!ok) members.clear();
  std::string out = "{";
  append_json_string(out, key);
  out += ":{";
  out += members;
  out += "}}";
  return out;
}

}  // namespace tavrix::tags

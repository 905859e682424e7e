/*
 * Saves and deletes tags on the caller's connection and turns each outcome into a status. A failed
 * statement is logged with the database's message before an error is returned, and for single tags
 * a count of zero affected rows is an error too.
 */
#include "tags/tag_edit.h"

#include "core/logging.h"
#include "core/text.h"
#include "database/connection.h"
#include "http/status_reply.h"
#include "tags/database_error.h"
#include "tags/log_target.h"
#include "tags/tag_upsert.h"

namespace tavrix::tags {

namespace {
}  // namespace

Status save_tag(database::Connection& conn, const TagData& tag) {
  if (has_control_in_identity(tag)) return make_error(kTagNotFoundOrInvalid);
  auto stored = upsert_tag_row(conn, tag);
  if (!stored) {
    log()->error("{} saving tag {} failed: {}", http::kApiLogPrefix, tag.id, stored.error());
    return make_error(database_error(stored.error()));
  }
  if (*stored == 0) return make_error(kTagNotFoundOrInvalid);
  return {};
}

Status delete_tag(database::Connection& conn, const std::string& tag_key) {
  if (core::has_control_character(tag_key)) return make_error(kTagNotFound);
  // The key is bound as a parameter, so quotes in it cannot alter the statement.
  auto removed = conn.execute("DELETE FROM tags WHERE id = ?", {tag_key});
  if (!removed) {
    log()->error("{} deleting tag {} failed: {}", http::kApiLogPrefix, tag_key, removed.error());
    return make_error(database_error(removed.error()));
  }
  if (*removed == 0) return make_error(kTagNotFound);
  return {};
}

Status delete_all_tags(database::Connection& conn) {
  // The count is not looked at: emptying a table that is already empty succeeds. On failure the
  // caller gets a fixed text and the details go to the log.
  auto removed = conn.execute("DELETE FROM tags");
  if (!removed) {
    log()->error("{} deleting all tags failed: {}", http::kApiLogPrefix, removed.error());
    return make_error(kDeleteAllTagsFailed);
  }
  return {};
}

}  // namespace tavrix::tags

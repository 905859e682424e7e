/*
 * Keeps each document as two SQLite rows under one id, a text row and a vector row. Adding writes
 * the text row first, because the id SQLite gives it is the key of the vector row. Adding and
 * deleting wrap their two statements in one transaction on one connection; searching is a single
 * query. Embeddings go to SQLite as byte blobs built by `embedding_blob`, and database errors are
 * passed to the caller as text.
 */
#include "engines/documents/document_store.h"

#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "database/connection.h"
#include "database/swappable_pool.h"

namespace tavrix::engines::documents {
namespace {

using database::Statement;

// `index` counts from 1, as SQLite's parameters do. SQLITE_TRANSIENT makes SQLite take its own
// copy, so the caller's blob need not live until the statement runs.
Status bind_blob(Statement& st, int index, const std::string& blob) {
  if (sqlite3_bind_blob(st.raw(), index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    return make_error(sqlite3_errmsg(sqlite3_db_handle(st.raw())));
  return {};
}

// A NULL column gives an empty string, so the caller cannot tell missing text from empty text.
std::string text_or_empty(const Statement& row, int col) {
  return row.column_type(col) == SQLITE_TEXT ? std::string(row.text_view(col)) : std::string();
}

// The columns of the search, found by name so a reordered select cannot shift them.
struct MatchColumns {
  // -1 stands for a column the query does not return; `read_match` then leaves that field at its
  // default.
  int id = -1, title = -1, content = -1, source = -1, created_at = -1, distance = -1;
  explicit MatchColumns(const Statement& st) {
    for (int c = 0; c < st.column_count(); ++c) {
      const std::string name = st.column_name(c);
      if (name == "id") id = c;
      else if (name == "title") title = c;
      else if (name == "content") content = c;
      else if (name == "source") source = c;
      else if (name == "created_at") created_at = c;
      else if (name == "distance") distance = c;
    }
  }
};

DocumentMatch read_match(const Statement& row, const MatchColumns& cols) {
  DocumentMatch m;
  // A column of another type than expected reads as its type's default.
  if (cols.id >= 0 && row.column_type(cols.id) == SQLITE_INTEGER) m.id = row.int64(cols.id);
  if (cols.title >= 0) m.title = text_or_empty(row, cols.title);
  if (cols.content >= 0) m.content = text_or_empty(row, cols.content);
  if (cols.source >= 0) m.source = text_or_empty(row, cols.source);
  if (cols.created_at >= 0) m.created_at = text_or_empty(row, cols.created_at);
  if (cols.distance >= 0) {
    const int type = row.column_type(cols.distance);
    // An integer is accepted as well, so a distance delivered as 2 instead of 2.0 is not lost to
    // the default.
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) m.distance = row.real(cols.distance);
  }
  return m;
}

}  // namespace

float nearest_float(double v) {
  constexpr double kMax = FLT_MAX;
  // Half a unit in the last place above the largest float: from there on (a tie goes to the
  // even neighbour, which is the infinity) the nearest value is the infinity.
  constexpr double kHalfUlpAboveMax = kMax + 0x1p103;
  // NaN has to be caught here: it fails both comparisons and would otherwise come out as infinity.
  if (std::isnan(v) || std::fabs(v) <= kMax) return static_cast<float>(v);
  // FLT_MAX is about 3.40282347e38 and the limit about 3.40282357e38, so 3.4028235e38 becomes
  // FLT_MAX, 3.5e38 infinity and -3.5e38 minus infinity.
  const float magnitude = std::fabs(v) < kHalfUlpAboveMax ? FLT_MAX : std::numeric_limits<float>::infinity();
  return v < 0 ? -magnitude : magnitude;
}

std::string embedding_blob(const std::vector<float>& embedding) {
  std::string blob(embedding.size() * 4, '\0');
  for (std::size_t i = 0; i < embedding.size(); ++i) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(embedding[i]);
    // The swap keeps the blob the same on every machine: 1.0f has the bits 0x3F800000 and is
    // stored as 00 00 80 3F.
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    std::memcpy(blob.data() + i * 4, &bits, 4);
  }
  return blob;
}

Result<std::int64_t> add_document(const database::SwappableDbPool& pool, const NewDocument& document) {
  const std::string blob = embedding_blob(document.embedding);
  // The guard is declared before the connection, so on return the connection goes first and the
  // pool it came from is still held.
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) return make_error(conn.error());
  // A connection handed back inside the transaction is rolled back, so every early return below
  // leaves neither row behind.
  if (auto begun = (*conn)->exec("BEGIN IMMEDIATE"); !begun) return make_error(begun.error());
  auto inserted = (*conn)->execute(kInsertMetadataSql, {document.title, document.content, document.source});
  if (!inserted) return make_error(inserted.error());
  // SQLite keeps this value per connection, so inserts on other connections cannot disturb it. It
  // must be read before the vector insert, which may change it.
  const std::int64_t id = sqlite3_last_insert_rowid((*conn)->raw());
  auto st = (*conn)->prepare(kInsertEmbeddingSql);
  if (!st) return make_error(st.error());
  if (auto b = (*st)->bind(1, id); !b) return make_error(b.error());
  if (auto b = bind_blob(**st, 2, blob); !b) return make_error(b.error());
  auto ran = (*st)->run();
  (*st)->reset();
  // The statement has been reset on success and failure alike, so it is no longer running when
  // COMMIT is executed or the connection is handed back.
  if (!ran) return make_error(ran.error());
  if (auto committed = (*conn)->exec("COMMIT"); !committed) return make_error(committed.error());
  return id;
}

Result<std::vector<DocumentMatch>> search_documents(const database::SwappableDbPool& pool,
                                                    const std::vector<float>& embedding, std::int32_t limit) {
  const std::string blob = embedding_blob(embedding);
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) return make_error(conn.error());
  auto st = (*conn)->prepare(kSearchDocumentsSql);
  if (!st) return make_error(st.error());
  Statement& q = **st;
  if (auto b = bind_blob(q, 1, blob); !b) return make_error(b.error());
  if (auto b = q.bind(2, static_cast<std::int64_t>(limit)); !b) return make_error(b.error());
  // The names are looked up once, before the first step, and the positions serve every row.
  const MatchColumns cols(q);
  std::vector<DocumentMatch> matches;
  while (true) {
    // A step has three outcomes: an error, which discards the matches gathered so far; true, with
    // a row ready to read; or false at the end.
    auto more = q.step();
    if (!more) {
      q.reset();
      return make_error(more.error());
    }
    if (!*more) break;
    matches.push_back(read_match(q, cols));
  }
  // Ends the read, so the connection does not go back to the pool with a query still open.
  q.reset();
  return matches;
}

Status delete_document(const database::SwappableDbPool& pool, std::int64_t id) {
  auto guard = pool.read_pool();
  auto conn = guard->acquire();
  if (!conn) return make_error(conn.error());
  // IMMEDIATE asks for the write lock at once, so a busy database is met here and not between the
  // two deletes. As in `add_document`, an early return after this point relies on the rollback at
  // hand-back.
  if (auto begun = (*conn)->exec("BEGIN IMMEDIATE"); !begun) return make_error(begun.error());
  if (auto r = (*conn)->execute(kDeleteMetadataSql, {id}); !r) return make_error(r.error());
  if (auto r = (*conn)->execute(kDeleteEmbeddingSql, {id}); !r) return make_error(r.error());
  if (auto committed = (*conn)->exec("COMMIT"); !committed) return make_error(committed.error());
  return {};
}

}  // namespace tavrix::engines::documents

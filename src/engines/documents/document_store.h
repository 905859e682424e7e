// The document store: document texts in `docs_metadata`, their embeddings under the same id in
// the vector table `vec_docs`. Embeddings always come from the caller; nothing here computes one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "database/records/reply_records.h"

namespace tavrix::database { class SwappableDbPool; }

namespace tavrix::engines::documents {

using database::records::DocumentMatch;

// The nearest-neighbour query: the vector table answers the `k = ?` nearest embeddings with
// their distance, and the join drops any embedding whose document row is gone.
inline constexpr const char* kSearchDocumentsSql =
    "\n            SELECT d.id, d.title, d.content, d.source, d.created_at, v.distance\n"
    "            FROM vec_docs v\n"
    "            JOIN docs_metadata d ON v.id = d.id\n"
    "            WHERE v.embedding MATCH ? AND k = ?\n"
    "            ORDER BY v.distance ASC\n"
    "            ";
inline constexpr const char* kInsertMetadataSql =
    "INSERT INTO docs_metadata (title, content, source) VALUES (?, ?, ?)";
inline constexpr const char* kInsertEmbeddingSql = "INSERT INTO vec_docs (id, embedding) VALUES (?, ?)";
inline constexpr const char* kDeleteMetadataSql = "DELETE FROM docs_metadata WHERE id = ?";
inline constexpr const char* kDeleteEmbeddingSql = "DELETE FROM vec_docs WHERE id = ?";

struct NewDocument {
  std::string title;
  std::string content;
  std::string source;
  std::vector<float> embedding;
};

// The nearest 32-bit float to `v`, as IEEE rounding gives it: beyond the float range that is
// the float limit or an infinity (a plain cast of such a value is undefined behaviour).
float nearest_float(double v);

// The embedding as the vector table takes it: little-endian IEEE 32-bit floats, in order.
std::string embedding_blob(const std::vector<float>& embedding);

// Both rows in one transaction, so a document is stored in both tables or in neither. The
// error text is the database's (a vector of another length than the table's is refused there).
Result<std::int64_t> add_document(const database::SwappableDbPool& pool, const NewDocument& document);
// The `limit` nearest documents, nearest first; `limit` goes to the vector table unchanged.
Result<std::vector<DocumentMatch>> search_documents(const database::SwappableDbPool& pool,
                                                    const std::vector<float>& embedding, std::int32_t limit);
// Deleting an id that does not exist succeeds.
Status delete_document(const database::SwappableDbPool& pool, std::int64_t id);

}  // namespace tavrix::engines::documents

/*
 * Exposes the document store over IPC: each handler takes its arguments from the call, runs one
 * store function and turns the outcome into JSON. The two commands that take an embedding first
 * convert it to floats through `embedding_arg`, so a bad element ends the call before the database
 * is touched. Errors from the conversion and from the store both go back as the command's error.
 */
#include "engines/documents/document_commands.h"

#include <nlohmann/json.hpp>

#include "database/records/reply_records.h"
#include "engines/documents/document_store.h"
#include "ipc/registry.h"

namespace tavrix::engines::documents {
namespace {

using nlohmann::json;

// Every element must be a number; each becomes the nearest 32-bit float. The vector table, not
// this check, decides whether the length fits.
Result<std::vector<float>> embedding_arg(std::string_view command, const ipc::Args& args) {
  const json& list = args.value("embedding");
  std::vector<float> out;
  out.reserve(list.size());
  // Positions count from zero and the first bad element ends the conversion: [0.5, "x"] is refused
  // at position 1, with the element shown as JSON text.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_number()) {
      return make_error(ipc::invalid_argument_text(
          command, "embedding", "expected a number at position " + std::to_string(i) + ", found " + list[i].dump()));
    }
    // Integers are read as doubles too. 1e39 is beyond the float range and arrives in the store as
    // infinity.
    out.push_back(nearest_float(list[i].get<double>()));
  }
  return out;
}

}  // namespace

void register_document_commands(ipc::Registry& registry, database::SwappableDbPool& pool) {
  registry.add_async(kAddDocumentCommand,
                     {ipc::required("title", ipc::ArgType::kText), ipc::required("content", ipc::ArgType::kText),
                      ipc::required("source", ipc::ArgType::kText), ipc::required("embedding", ipc::ArgType::kList)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       auto embedding = embedding_arg(kAddDocumentCommand, args);
                       if (!embedding) return make_error(embedding.error());
                       // The id returned is the one both tables use, so the caller can hand it to
                       // the delete command later.
                       auto id = add_document(pool, {args.text("title"), args.text("content"), args.text("source"),
                                                     std::move(*embedding)});
                       if (!id) return make_error(id.error());
                       return json(*id);
                     });
  registry.add_async(kSearchDocumentsCommand,
                     {ipc::required("embedding", ipc::ArgType::kList), ipc::required("limit", ipc::ArgType::kI32)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       auto embedding = embedding_arg(kSearchDocumentsCommand, args);
                       if (!embedding) return make_error(embedding.error());
                       auto matches =
                           search_documents(pool, *embedding, static_cast<std::int32_t>(args.signed_int("limit")));
                       if (!matches) return make_error(matches.error());
                       // `to_json` gives text, so it is parsed back into a JSON value; passed on
                       // as it is, the caller would get one quoted string instead of a list.
                       return json::parse(database::records::to_json(*matches));
                     });
  registry.add_async(kDeleteDocumentCommand, {ipc::required("id", ipc::ArgType::kI64)},
                     [&pool](const ipc::Args& args, const ipc::CallContext&) -> Result<json> {
                       if (auto deleted = delete_document(pool, args.signed_int("id")); !deleted)
                         return make_error(deleted.error());
                       // Success has no data to return; an id that was not stored gets the same
                       // null.
                       return json(nullptr);
                     });
}

}  // namespace tavrix::engines::documents

// The document store's IPC commands: ai_add_document, ai_search_documents, ai_delete_document.
#pragma once

namespace tavrix::database { class SwappableDbPool; }
namespace tavrix::ipc { class Registry; }

namespace tavrix::engines::documents {

inline constexpr const char* kAddDocumentCommand = "ai_add_document";
inline constexpr const char* kSearchDocumentsCommand = "ai_search_documents";
inline constexpr const char* kDeleteDocumentCommand = "ai_delete_document";

// The registered handlers keep a reference to `pool`, not a copy, so it must outlive every call
// the registry can still make to them.
void register_document_commands(ipc::Registry& registry, database::SwappableDbPool& pool);

}  // namespace tavrix::engines::documents

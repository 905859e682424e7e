// Save-as: the open project's files copied into a new folder chosen in a save dialog, with the
// descriptor the front end supplies.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"
#include "project/save_dialog.h"

namespace tavrix::project {

inline constexpr const char* kSaveAsTitle = "프로젝트 다른 이름으로 저장";
inline constexpr const char* kSaveAsDefaultName = "NewProject";
inline constexpr const char* kSaveAsFilterName = "Tavrix Project";
// The chosen place already holds another project (a folder with files): nothing is overwritten.
inline constexpr const char* kSaveAsTargetExistsText = "A project folder of that name already exists there";
inline constexpr const char* kSaveAsCopyFailedText = "Copying the project failed: ";
inline constexpr const char* kSaveAsWriteFailedText = "Writing the project descriptor failed: ";

struct SaveAsRequest {
  std::optional<std::string> source_path;
  std::string descriptor;  // written unchanged
  std::optional<std::string> current_name;
};

struct SaveAsOutcome {
  bool canceled = true;
  std::filesystem::path new_dir;
  std::string new_name;
};

// Cancelled (nothing written) when the dialog is cancelled. A refusal or failure is an error;
// the reply then still says "canceled" so the front end does not switch to a half-made project.
Result<SaveAsOutcome> save_project_as(SaveDialog& dialog, const SaveAsRequest& request);

}  // namespace tavrix::project

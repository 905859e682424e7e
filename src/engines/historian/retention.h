// Keeps each history model's day files within its age and size limits by deleting the oldest or
// moving them into "Backup". Touches only the model's own day files directly in its folder; the
// monthly tables are never trimmed.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "database/records/automation_records.h"

namespace tavrix::engines::historian {

inline constexpr const char* kDeleteOldFiles = "오래된 파일 삭제";
inline constexpr const char* kBackupThenDelete = "백업 후 삭제";
inline constexpr const char* kStopWhenFull = "용량 초과 시 멈춤";
inline constexpr const char* kBackupFolder = "Backup";
inline constexpr std::uint32_t kDefaultRetentionDays = 30;
inline constexpr std::uint32_t kDefaultRetentionMb = 1000;

// The folder of a model's day files: savePath unless absent or empty, else `default_dir`.
std::filesystem::path model_folder(const database::records::HistoryModel& model,
                                   const std::filesystem::path& default_dir);

// One sweep over the models, in order; every file-system error leaves that file (or model) for
// the next sweep. `now` is the wall clock the files' ages are measured against.
void run_retention_sweep(const std::vector<database::records::HistoryModel>& models,
                         const std::filesystem::path& default_dir, std::chrono::system_clock::time_point now);

}  // namespace tavrix::engines::historian

// Local wall-clock time as the text the history, the CSV files, the backup files and the
// credential notes show: "YYYY-MM-DD HH:MM:SS".
#pragma once
#include <chrono>
#include <string>

namespace tavrix::core {

std::string local_time_text(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace tavrix::core

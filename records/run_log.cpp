/*
 * Writes timestamped CR LF lines to a file created at construction, each one as soon as it is
 * given. Without a file, every call does nothing.
 */
#include "records/run_log.h"

#include <ctime>
#include <exception>

#include "platform/file_system.h"

namespace {

std::string Now() {
  const std::time_t now = std::time(nullptr);
  char text[32] = {};
  const std::tm* local = std::localtime(&now);
  if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) {
    // Lines then start with just the space before the text.
    return "";
  }
  return text;
}

}  // namespace

RunLog::RunLog(const std::string& path) {
  if (path.empty()) return;
  try {
    file_ = platform::Files().Open(path, platform::FileMode::Create);
  } catch (const std::exception&) {
    // Nothing to tell it to: the exit status still tells the outcome.
  }
}

RunLog::~RunLog() = default;

void RunLog::Line(const std::string& text) {
  if (!file_) return;
  const std::string line = Now() + " " + text + "\r\n";
  file_->Write(line.data(), static_cast<int32_t>(line.size()));
}

void RunLog::ExitStatus(int status) {
  std::string line = "exit status ";
  line += std::to_string(status);
  Line(line);
}

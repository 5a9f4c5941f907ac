// QuarnToolsFiles -- folder creation and removal, and appending to a file with retries.
#include <stdexcept>

#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

const char kDelim = platform::PathDelim;

// The folder part of a path, without its separator ("" when there is none).
std::string ParentOf(const std::string& path) {
  const size_t pos = path.find_last_of(platform::PathDelims);
  if (pos == std::string::npos) return std::string();
  // Keep the root itself ("/x" -> "/").
  return pos == 0 ? path.substr(0, 1) : path.substr(0, pos);
}

bool IsBareDrive(const std::string& path) {
  return path.size() == 2 && path[1] == ':';
}

}  // namespace

namespace {

// Position of the last separator (or Windows drive colon), npos when there is none.
size_t LastSeparator(const std::string& path) {
  size_t pos = path.find_last_of(platform::PathDelims);
  if (kDelim == '\\') {
    const size_t drive = path.rfind(':');
    if (drive != std::string::npos && (pos == std::string::npos || drive > pos)) pos = drive;
  }
  return pos;
}

}  // namespace

std::string ExtractFilePath(const std::string& path) {
  const size_t pos = LastSeparator(path);
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string ExtractFileName(const std::string& path) {
  const size_t pos = LastSeparator(path);
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string WithTrailingBackslash(const std::string& path) {
  if (path.empty() || platform::IsPathDelim(path.back())) return path;
  return path + kDelim;
}

void ForceFolders(const std::string& path) {
  if (path.empty()) return;
  std::string folder = path;
  if (platform::IsPathDelim(folder.back())) folder.pop_back();
  // The root and a bare drive always exist.
  if (folder.empty() || IsBareDrive(folder) || platform::DirectoryExists(folder)) return;
  const std::string parent = ParentOf(folder);
  if (parent != folder) {
    ForceFolders(parent);
    platform::CreateDir(folder);
  }
}

bool DeleteFolderTree(const std::string& path, bool removeItself) {
  if (!platform::DirectoryExists(path)) return false;
  const std::string folder = WithTrailingBackslash(path);
  const auto entries = platform::ListDir(folder);
  bool ok = true;
  if (entries) {
    for (const auto& entry : *entries) {
      const std::string full = folder + entry.name;
      // A link to a folder is removed as a link, never followed.
      if (entry.isDir) {
        // The same flag below: without it the folder structure stays, emptied of files.
        ok = DeleteFolderTree(full, removeItself) && ok;
      } else {
        ok = platform::DeleteFile(full) && ok;
      }
    }
  }
  if (removeItself && ok && entries && !IsBareDrive(path)) {
    std::string self = path;
    if (self.size() > 1 && platform::IsPathDelim(self.back())) self.pop_back();
    ok = platform::RemoveDir(self);
  }
  return ok && entries.has_value();
}

bool DeleteFilesInFolder(const std::string& path) {
  const std::string folder = WithTrailingBackslash(path);
  const auto entries = platform::ListDir(folder);
  if (!entries) return false;
  for (const auto& entry : *entries) {
    if (!entry.name.empty() && entry.name[0] == '.') continue;
    if (entry.isDir || !platform::DeleteFile(folder + entry.name)) return false;
  }
  return true;
}

void AppendStringToFile(const std::string& fileName, const std::string& text, bool lineBreak,
                        int attempts) {
  const std::string folder = ParentOf(fileName);
  std::string bytes = text;
  if (lineBreak) bytes += "\r\n";
  for (int attempt = 1;; ++attempt) {
    if (!folder.empty() && !platform::DirectoryExists(folder)) ForceFolders(folder);
    if (platform::AppendToFile(fileName, bytes)) return;
    if (attempt >= attempts) break;
    WaitWithMessages(RandomRetryWait(), true);
  }
  throw std::runtime_error(Format("Can't AppendStringToFile \"%s\"", fileName));
}

TDateTime FileDateTime(const std::string& path) {
  const auto time = platform::FileWriteTime(path);
  return time ? FromLocalTime(*time) : 0;
}

}  // namespace jornavo

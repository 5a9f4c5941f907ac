// PlatformFilesBelowWin32 -- files written into folders below the output folder, each folder
// held open while the file is written and never one reached through a link or junction.
#include <algorithm>
#include <vector>

#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"
#include "platform/PlatformTempFiles.h"
#include "platform/PlatformWin32.h"

namespace jornavo::platform {

namespace {

// The folders on the way, each opened as itself (a link or junction is not followed but seen)
// and without letting anyone rename or remove it until the handle closes: the path checked is
// the path written to.
class HeldFolders {
 public:
  ~HeldFolders() {
    for (const HANDLE folder : FFolders)
      CloseHandle(folder);
  }
  // False with `linkFound` when `path` is a link, a junction or a file.
  bool Hold(const std::string& path, bool& linkFound) {
    const HANDLE folder = CreateFileW(
        win::NativePath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    FFolders.push_back(folder);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder, &info)) return false;
    linkFound = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
                (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return !linkFound;
  }

 private:
  std::vector<HANDLE> FFolders;
};

}  // namespace

CopyResult CopyFileBelow(const std::string& from, const std::string& base,
                         const std::string& relative, const std::function<bool()>& stop) {
  const std::vector<std::string> parts = PathParts(relative, PathDelim, true);
  if (!std::all_of(parts.begin(), parts.end(), IsPlainPart)) return CopyResult::Failed;
  const std::string to = JoinedPath(base, relative);
  // Read as every source is read, to the size it had when opened: a source shortened meanwhile
  // fails the copy instead of leaving a shorter copy that looks complete.
  const auto in = SourceFile::Open(from);
  if (!in || InjectedFault(FileOp::Copy, to)) return CopyResult::Failed;
  if (!DirectoryExists(base)) return CopyResult::Failed;
  HeldFolders held;
  std::string folder = base;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    folder = JoinedPath(folder, parts[i]);
    if (InjectedFault(FileOp::CreateDir, folder)) return CopyResult::Failed;
    if (!CreateDirectoryW(win::NativePath(folder).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return CopyResult::Failed;
    }
    bool linkFound = false;
    if (!held.Hold(folder, linkFound)) {
      return linkFound ? CopyResult::LinkInTheWay : CopyResult::Failed;
    }
  }

  std::string part;
  const FileHandle out = OpenTempFile(to, part);
  if (out == kNoFile) return CopyResult::Failed;
  CopyResult result = CopyResult::Copied;
  std::string buffer(1 << 20, '\0');
  for (uint64_t pos = 0; result == CopyResult::Copied && pos < in->Size(); pos += buffer.size()) {
    if (stop && stop()) {
      result = CopyResult::Stopped;
      break;
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), in->Size() - pos));
    if (!in->ReadAt(pos, buffer.data(), n) || !WriteAll(out, buffer.data(), n)) {
      result = CopyResult::Failed;
    }
  }
  if (result != CopyResult::Copied) {
    DiscardTempFile(out, part);
    return result;
  }
  return CommitTempFile(out, part, to) ? CopyResult::Copied : CopyResult::Failed;
}

void RemoveEmptyFoldersBelow(const std::string& base, const std::string& relative) {
  const std::vector<std::string> parts = PathParts(relative, PathDelim, true);
  if (parts.size() < 2 || !std::all_of(parts.begin(), parts.end(), IsPlainPart)) return;
  // Deepest first; a folder that is not empty, not a folder or a link stops the climb.
  for (size_t depth = parts.size() - 1; depth > 0; --depth) {
    std::string folder = base;
    for (size_t i = 0; i < depth; ++i)
      folder = JoinedPath(folder, parts[i]);
    const auto entry = win::Entry(folder);
    if (!entry || (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (entry->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        !RemoveDirectoryW(win::NativePath(folder).c_str())) {
      return;
    }
  }
}

}  // namespace jornavo::platform

// PlatformHandedFilesWin32 -- reads a folder tree someone else handed over without letting it
// steer the reader: never through a link or junction, never a device, every entry seen once.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <vector>

#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

namespace jornavo::platform {

namespace {

// Any reparse point that is a folder counts as a link: a folder it leads to is never entered.
HandedKind KindOf(DWORD attributes, DWORD reparseTag) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // The link tests come before the folder test because a junction has the directory attribute too
  // and would otherwise be walked as a plain folder.
  if (win::IsLinkEntry(attributes, reparseTag)) return HandedKind::Link;
  if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return HandedKind::Link;
  if (folder) return HandedKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return HandedKind::Special;
  return HandedKind::File;
}

HandedKind KindAt(const std::string& path) {
  const auto entry = win::Entry(path);
  if (!entry) {
    // Read straight after the lookup, before another system call can replace the error code.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? HandedKind::Missing
                                                                          : HandedKind::Unreadable;
  }
  return KindOf(entry->attributes, entry->reparseTag);
}

std::string Below(const std::string& root, const std::string& relative) {
  // Relative names use '/' on this system too; each part is joined on separately, and with no
  // parts the root comes back as it was.
  std::string path = root;
  for (const std::string& part : PathParts(relative, '/', false))
    path = JoinedPath(path, part);
  return path;
}

void WalkFolder(const std::string& root, const std::string& relative,
                std::vector<HandedEntry>& out) {
  const std::string folder = Below(root, relative);
  WIN32_FIND_DATAW found{};
  const HANDLE find =
      FindFirstFileExW(win::Wide(win::LongPathForm(ExpandFileName(folder + "\\*"))).c_str(),
                       FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    // For the root itself this entry has an empty name.
    out.push_back({relative, HandedKind::Unreadable});
    return;
  }
  std::vector<std::pair<std::string, HandedKind>> names;
  do {
    const std::string name = win::Utf8(std::wstring(found.cFileName));
    // Going down into "." or ".." would walk the same folders again and leave the tree upwards.
    if (name == "." || name == ".." || name.empty()) continue;
    const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // dwReserved0 holds the reparse tag just when the reparse attribute is set; otherwise its
    // value means nothing, so 0 is passed.
    names.emplace_back(name, KindOf(found.dwFileAttributes, reparse ? found.dwReserved0 : 0));
  } while (FindNextFileW(find, &found));
  // FindNextFileW returns false at the end and on an error alike. The code must be read before
  // FindClose, which may change it.
  const bool failed = GetLastError() != ERROR_NO_MORE_FILES;
  FindClose(find);
  // Sorted by name, so the order does not depend on the file system.
  std::sort(names.begin(), names.end());
  if (failed) out.push_back({relative, HandedKind::Unreadable});
  // An empty folder has no entries to show that it exists, so it gets one of its own; the root
  // does not.
  if (!failed && names.empty() && !relative.empty())
    out.push_back({relative, HandedKind::EmptyFolder});
  for (const auto& [name, kind] : names) {
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    if (kind != HandedKind::Folder) {
      out.push_back({rel, kind});
    } else if (InjectedFault(FileOp::List, rel)) {
      out.push_back({rel, HandedKind::Unreadable});
    } else {
      // The search handle is already closed here, so a deep tree does not hold one open for each
      // level.
      WalkFolder(root, rel, out);
    }
  }
}

}  // namespace

std::optional<std::vector<HandedEntry>> WalkHandedFolder(const std::string& root) {
  // A missing root gives no list at all, whereas a root that exists but cannot be listed gives a
  // list with one Unreadable entry.
  if (!DirectoryExists(root)) return std::nullopt;
  std::vector<HandedEntry> entries;
  WalkFolder(root, "", entries);
  return entries;
}

HandedFile::~HandedFile() {
  // kNoFile marks an object without a handle, which has nothing to close.
  if (FFile != kNoFile) CloseHandle(win::ToHandle(FFile));
}

std::unique_ptr<HandedFile> HandedFile::Open(const std::string& root, const std::string& relative,
                                             HandedKind& kind) {
  const std::vector<std::string> parts = PathParts(relative, '/', false);
  kind = HandedKind::Missing;
  if (parts.empty()) return nullptr;
  if (InjectedFault(FileOp::Read, relative)) {
    kind = HandedKind::Unreadable;
    return nullptr;
  }
  if (!DirectoryExists(root)) return nullptr;
  // Every folder on the way must be a folder of its own, not a link or junction.
  std::string path = root;
  // For "a/b.txt" the first round requires "a" to be a folder and the second requires "b.txt" to
  // be a file; the first part that does not fit sets kind and ends the search.
  for (size_t i = 0; i < parts.size(); ++i) {
    path = Below(path, parts[i]);
    const HandedKind found = KindAt(path);
    if (i + 1 < parts.size() && found != HandedKind::Folder) {
      kind = found;  // a file, a link or nothing where a folder should be
      return nullptr;
    }
    if (i + 1 == parts.size() && found != HandedKind::File) {
      kind = found;
      return nullptr;
    }
  }
  // Sharing for reading alone keeps others from writing, renaming or deleting the file while it is
  // open. It also makes the open fail when someone already has the file open for writing, which is
  // reported as Unreadable. The reparse flag opens a link itself and not its target.
  const HANDLE file = CreateFileW(win::NativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    kind = HandedKind::Unreadable;
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  // From here on the checks ask the open handle, because the name may have come to mean something
  // else since KindAt. A pipe or console is not of the disk type and is turned away.
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    kind = HandedKind::Unreadable;
    return nullptr;
  }
  // This information carries no reparse tag, so 0 is passed and a file with the reparse attribute
  // comes out as File; the next test corrects that.
  kind = KindOf(info.dwFileAttributes, 0);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && kind == HandedKind::File) {
    // Swapped for a link since it was looked at: still never followed.
    kind = HandedKind::Link;
  }
  if (kind != HandedKind::File) {
    CloseHandle(file);
    return nullptr;
  }
  // The new object owns the handle from here and closes it in its destructor. The size is the one
  // found at opening.
  return std::unique_ptr<HandedFile>(
      new HandedFile(win::FromHandle(file), static_cast<uint64_t>(size.QuadPart)));
}

bool HandedFile::ReadChunks(const std::function<bool(std::string_view)>& sink, size_t piece) {
  std::string buffer(piece, '\0');
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(win::ToHandle(FFile), buffer.data(), static_cast<DWORD>(buffer.size()), &n,
                  nullptr)) {
      return false;
    }
    // A successful read of zero bytes marks the end of the file.
    if (n == 0) return true;
    // Stopping at the sink's wish counts as success; false is kept for a failed read.
    if (!sink(std::string_view(buffer.data(), n))) return true;
  }
}

int HandedFile::DuplicateHandle() const {
  // A C runtime descriptor of a handle of its own, for a library that reads by descriptor.
  HANDLE copy = nullptr;
  const HANDLE self = GetCurrentProcess();
  // DUPLICATE_SAME_ACCESS makes the access argument of 0 ignored. Both handles share one file
  // position, so reading through the descriptor also moves where ReadChunks goes on.
  if (!::DuplicateHandle(self, win::ToHandle(FFile), self, &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
    return -1;
  }
  // On success the descriptor owns the copy, and closing it closes the handle too; on failure the
  // copy still has to be closed here. Binary mode keeps line ends and Ctrl-Z bytes as they are in
  // the file.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_RDONLY | _O_BINARY);
  if (fd < 0) CloseHandle(copy);
  return fd;
}

}  // namespace jornavo::platform

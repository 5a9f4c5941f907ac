// PlatformHandedFilesPosix -- reads a folder tree someone else handed over without letting it
// steer the reader: never through a link, never a FIFO or device, every entry seen once.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"

namespace jornavo::platform {

namespace {

// Walks a folder tree and opens single files in it by stepping from one folder descriptor to the
// next, so a name is looked up in the folder already open and not by its whole path. Just the root
// is opened by path, and it may itself be a link. WalkHandedFolder lists entries with their kinds;
// HandedFile::Open reaches one regular file, whose descriptor the object then owns until it is
// destroyed.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below turns it away.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

HandedKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return HandedKind::File;
  if (S_ISDIR(st.st_mode)) return HandedKind::Folder;
  if (S_ISLNK(st.st_mode)) return HandedKind::Link;
  return HandedKind::Special;
}

// The kind of `name` in the folder `dirFd`, not followed.
HandedKind KindAt(int dirFd, const char* name) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // Other errors, such as a folder that may not be searched, do not prove the name absent.
    return errno == ENOENT ? HandedKind::Missing : HandedKind::Unreadable;
  }
  return KindOf(st);
}

// Takes over fd: fdopendir hands it to the stream, which closedir closes, and the failure branch
// closes it directly. Each level of recursion keeps its own folder open until its subfolders are
// done.
void WalkFolder(int fd, const std::string& relative, std::vector<HandedEntry>& out) {
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    out.push_back({relative, HandedKind::Unreadable});
    return;
  }
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error, and errno alone tells them apart. It is
  // cleared before each call so that an older value is not taken for a failure.
  errno = 0;
  while (const dirent* ent = ::readdir(dir)) {
    const std::string name = ent->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  const bool failed = errno != 0;
  // The system lists names in no fixed order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  // Names read before the failure are still walked below, so a folder can be reported unreadable
  // and have entries too.
  if (failed) out.push_back({relative, HandedKind::Unreadable});
  if (!failed && names.empty() && !relative.empty())
    out.push_back({relative, HandedKind::EmptyFolder});
  for (const std::string& name : names) {
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    const HandedKind kind = KindAt(::dirfd(dir), name.c_str());
    if (kind != HandedKind::Folder) {
      out.push_back({rel, kind});
      continue;
    }
    // The name may have changed since KindAt looked. O_NOFOLLOW and O_DIRECTORY make the open fail
    // on a link or file put in its place, and it is then listed as Unreadable.
    const int sub =
        InjectedFault(FileOp::List, rel) ? -1 : ::openat(::dirfd(dir), name.c_str(), kFolderFlags);
    if (sub < 0) {
      out.push_back({rel, HandedKind::Unreadable});
    } else {
      WalkFolder(sub, rel, out);
    }
  }
  ::closedir(dir);
}

}  // namespace

std::optional<std::vector<HandedEntry>> WalkHandedFolder(const std::string& root) {
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<HandedEntry> entries;
  // An empty relative name stands for the root, which is therefore not listed as an empty folder.
  WalkFolder(fd, "", entries);
  return entries;
}

HandedFile::~HandedFile() {
  if (FFile >= 0) ::close(static_cast<int>(FFile));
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
  int dirFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return nullptr;
  // Goes through all parts but the last: for "a/b/c.txt" it opens "a", then "b" inside it, and
  // leaves "c.txt" to the file open below.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const int next = ::openat(dirFd, parts[i].c_str(), kFolderFlags);
    if (next < 0) {
      const HandedKind found = KindAt(dirFd, parts[i].c_str());
      // A folder that is there but would not open is Unreadable; a file, link or missing name in
      // its place is reported as that.
      kind = found == HandedKind::Folder ? HandedKind::Unreadable : found;
      ::close(dirFd);
      return nullptr;
    }
    ::close(dirFd);
    dirFd = next;
  }
  const int fd = ::openat(dirFd, parts.back().c_str(), kFileFlags);
  if (fd < 0) {
    kind = KindAt(dirFd, parts.back().c_str());
    if (kind == HandedKind::File) kind = HandedKind::Unreadable;
    ::close(dirFd);
    return nullptr;
  }
  ::close(dirFd);
  struct stat st {};
  // Asks the open descriptor, not the name, so kind and size belong to the very file that will be
  // read.
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    kind = HandedKind::Unreadable;
    return nullptr;
  }
  kind = KindOf(st);
  if (kind != HandedKind::File) {
    ::close(fd);
    return nullptr;
  }
  // Reads block again: a regular file never waits.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<HandedFile>(new HandedFile(fd, static_cast<uint64_t>(st.st_size)));
}

bool HandedFile::ReadChunks(const std::function<bool(std::string_view)>& sink, size_t piece) {
  std::string buffer(piece, '\0');
  while (true) {
    const ssize_t n = ::read(static_cast<int>(FFile), buffer.data(), buffer.size());
    // The call was interrupted before it read a byte, so repeating it loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    // A sink that stops early still yields true, since false means a read error. A caller that
    // must know the difference keeps its own flag, as ReadAll does with tooLong.
    if (!sink(std::string_view(buffer.data(), static_cast<size_t>(n)))) return true;
  }
}

int HandedFile::DuplicateHandle() const {
  // The copy shares its read position with FFile, so reading through one moves the other. The
  // caller closes it; -1 means failure.
  return ::fcntl(static_cast<int>(FFile), F_DUPFD_CLOEXEC, 0);
}

}  // namespace jornavo::platform

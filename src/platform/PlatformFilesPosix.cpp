// PlatformFilesPosix -- POSIX file and folder operations, each reporting failure by its result.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"
#include "platform/PlatformTempFiles.h"

namespace jornavo::platform {

namespace {

// Turns POSIX calls into booleans, optionals and EntryError values, so callers need not look at
// errno. Queries about what a path leads to use stat and follow links; those about the name itself
// use lstat and do not. Operations that list, read, append, create, rename or delete ask
// InjectedFault first and then fail before touching the disk; the queries and the write probe do
// not ask. Path text goes through ExpandFileName, on which ExpandUserPath and ResolvedPath fall
// back, and both readers check the opened descriptor before handing it to ReadToEnd, which closes
// it.
std::optional<LocalTime> FromTimeT(std::time_t secs, long nsec) {
  std::tm local{};
  if (!localtime_r(&secs, &local)) return std::nullopt;
  // tm counts years from 1900 and months from 0. A leap second, reported as 60, becomes 59, and
  // 999999999 ns become 999 ms.
  return LocalTime{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   local.tm_sec > 59 ? 59 : local.tm_sec,
                   static_cast<int>(nsec / 1000000)};
}

}  // namespace

// True for a link to a regular file; false for a dangling link, a folder, a FIFO or a device.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) {
  if (InjectedFault(FileOp::CreateDir, path)) return false;
  // Makes one level only: a missing parent fails, and so does a name already taken, even by a
  // folder. The umask narrows 0777.
  return ::mkdir(path.c_str(), 0777) == 0;
}

bool DeleteFile(const std::string& path) {
  if (InjectedFault(FileOp::Delete, path)) return false;
  struct stat st {};
  // lstat looks at the name itself, so a link to a folder passes this test and only the link is
  // removed.
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // Removing a name needs no right on the file itself; changing its mode could change the mode
  // of a file elsewhere that a hard link of this name shares.
  return ::unlink(path.c_str()) == 0;
}

bool RemoveDir(const std::string& path) {
  if (InjectedFault(FileOp::Delete, path)) return false;
  return ::rmdir(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (InjectedFault(FileOp::Rename, to)) return false;
  // Replaces an existing file `to` in one step; fails when the two names lie on different file
  // systems.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  // realpath needs the whole path to exist. For one still to be created, the text is expanded
  // instead, with links left unresolved.
  if (!path.empty() && ::realpath(path.c_str(), resolved) != nullptr) return resolved;
  std::string expanded = ExpandFileName(path);
  // Matches realpath, which gives no trailing separator; the size test keeps the root "/".
  if (expanded.size() > 1 && expanded.back() == PathDelim) expanded.pop_back();
  return expanded;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsLink(const std::string& path) {
  std::string name = path;
  // With a trailing separator, lstat would follow the link and report the folder behind it.
  while (name.size() > 1 && name.back() == PathDelim)
    name.pop_back();
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<LocalTime> FileWriteTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FromTimeT(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::string ExpandUserPath(const std::string& path) {
  if (path.empty() || path[0] != '~') return ExpandFileName(path);
  const size_t slash = path.find(PathDelim);
  // For "~ann/x" slash is 4, so three characters from index 1 give "ann"; "~" and "~/x" give an
  // empty name, meaning the current user.
  const std::string user = path.substr(1, slash == std::string::npos ? slash : slash - 1);
  std::string home;
  if (user.empty()) {
    const char* env = std::getenv("HOME");
    if (env != nullptr && *env != '\0') {
      home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid())) {
      home = pw->pw_dir;
    }
  } else if (const passwd* pw = ::getpwnam(user.c_str())) {
    home = pw->pw_dir;
  }
  // No home known, as for an unknown user: "~ann" is then taken as an ordinary name below the
  // current folder.
  if (home.empty()) return ExpandFileName(path);
  return ExpandFileName(slash == std::string::npos ? home : home + path.substr(slash));
}

// Works on the text alone: nothing needs to exist and links are not looked at. With the current
// folder "/a/b", "../c/" becomes "/a/b/../c/", the ".." drops "b", and the result is "/a/c/" with
// its trailing separator kept.
std::string ExpandFileName(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != PathDelim) {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    full = std::string(cwd) + PathDelim + path;
  }
  const bool trailing = full.back() == PathDelim;
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= full.size()) {
    size_t next = full.find(PathDelim, pos);
    if (next == std::string::npos) next = full.size();
    const std::string part = full.substr(pos, next - pos);
    if (part == "..") {
      // At the root, ".." has nothing to drop and stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string out;
  for (const auto& part : parts)
    out += PathDelim + part;
  if (out.empty() || trailing) out += PathDelim;
  return out;
}

// Finds out by creating a file, which also meets a read-only mount or a full disk that permission
// bits would not show.
EntryError FolderWriteProblem(const std::string& folder) {
  const std::string probe = UniqueTempName(JoinedPath(folder, ".probe"));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return ErrnoProblem(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return EntryError::None;
}

// Returns nullopt only when the folder itself cannot be listed, with the reason in `error` if
// given. Trouble with a single entry is kept in that entry's own error, and the listing goes on.
std::optional<std::vector<DirEntry>> ListDir(const std::string& folder, EntryError* error) {
  if (error != nullptr) *error = EntryError::None;
  if (InjectedFault(FileOp::List, folder)) {
    if (error != nullptr) *error = EntryError::Other;
    return std::nullopt;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    if (error != nullptr) *error = ErrnoProblem(errno);
    return std::nullopt;
  }
  std::vector<DirEntry> entries;
  // readdir returns null both at the end and on failure; only errno tells them apart, so it must
  // be 0 before the call.
  errno = 0;
  while (const dirent* ent = ::readdir(dir)) {
    const std::string name = ent->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = name;
    // Not followed: a link to a folder is an entry of its own, never a folder to walk into.
    // Relative to the open folder, so neither the folder's path length nor its name matter.
    struct stat st {};
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.isDir = S_ISDIR(st.st_mode);
      entry.isLink = S_ISLNK(st.st_mode);
    } else {
      entry.error = ErrnoProblem(errno);
    }
    entry.hidden = name[0] == '.';
    entries.push_back(std::move(entry));
    // A failed fstatat above may have set errno, which would pass for a read error at the end of
    // the folder.
    errno = 0;
  }
  // Saved before closedir, which may change errno.
  const int readError = errno;
  ::closedir(dir);
  if (readError != 0) {
    if (error != nullptr) *error = ErrnoProblem(readError);
    return std::nullopt;
  }
  // The directory's own order differs between file systems; a sorted listing repeats.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

namespace {

// Reads `fd` to its end, giving up past `maxBytes`; closes it.
std::optional<std::string> ReadToEnd(int fd, size_t reserve, size_t maxBytes) {
  std::string data;
  // The reserve is only a hint; the loop reads on to the real end, even if the file has grown
  // since its size was taken.
  data.reserve(std::min(reserve, maxBytes));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Too much input is refused, not cut short: with maxBytes 100 and 60 bytes held, 40 more pass
    // and 41 fail. Testing n < 0 first keeps -1 from being cast to a huge size.
    if (n < 0 || data.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  if (InjectedFault(FileOp::Read, path)) return std::nullopt;
  // Opened without waiting: a FIFO under the name would otherwise block until a writer comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Asked of the open descriptor, so the answer holds for the very file being read, even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  return ReadToEnd(fd, static_cast<size_t>(st.st_size), SIZE_MAX);
}

std::optional<std::string> ReadSmallInput(const std::string& path, size_t maxBytes) {
  if (InjectedFault(FileOp::Read, path)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Among character devices only a terminal counts; one such as /dev/zero would never end.
  const bool stream = ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
                                                (S_ISCHR(st.st_mode) && ::isatty(fd) == 1));
  if (!stream && !(S_ISREG(st.st_mode))) {
    ::close(fd);
    return std::nullopt;
  }
  // A pipe is read as it comes: waiting for its writer is what the caller asked for.
  if (stream) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return ReadToEnd(fd, 256, maxBytes);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  if (InjectedFault(FileOp::Write, path)) return false;
  // Only a regular file: a FIFO under the name would block until a reader comes (O_NONBLOCK
  // makes that open fail), a device would swallow the entries.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const bool ok = WriteAll(fd, bytes.data(), bytes.size());
  // close comes first in the test, so the descriptor is released even after a failed write, and an
  // error reported only on closing fails the call too.
  return ::close(fd) == 0 && ok;
}

// O_EXCL makes the test for the name and its creation one step: of two callers only one succeeds,
// and an existing name, even a dangling link, fails.
bool CreateNewFile(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd >= 0 && ::close(fd) == 0;
}

}  // namespace jornavo::platform

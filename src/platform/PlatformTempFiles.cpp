// PlatformTempFiles -- the run's own temporary files: created exclusively, flushed, renamed into
// place; and the removal of those an interrupted run left behind.
#include "platform/PlatformTempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

namespace {

constexpr const char* kTempSuffix = ".part";
constexpr size_t kTagDigits = 16;  // hex digits of the unique tag before the suffix

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// "<final>.<16 hex digits>.part": a name no other program and no earlier run uses. One engine
// per thread: journals converted at once make their files at the same time.
std::string UniqueTempName(const std::string& path) {
  thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  char tag[kTagDigits + 1];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(random()));
  return path + "." + tag + kTempSuffix;
}

std::string FolderOf(const std::string& path) {
  const size_t pos = path.rfind(PathDelim);
  if (pos == std::string::npos) return ".";
  return pos == 0 ? std::string(1, PathDelim) : path.substr(0, pos);
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int OpenTempFile(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = UniqueTempName(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return -1;
}

bool CommitTempFile(int fd, const std::string& temp, const std::string& path) {
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && InjectedFault(FileOp::Rename, path)) ok = false;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The new name is durable only once the folder is; the data already is.
  SyncFolder(FolderOf(path));
  return true;
}

std::string CreateTempFile(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return std::string();
  std::string temp;
  const int fd = OpenTempFile(path, temp);
  if (fd < 0) return std::string();
  ::close(fd);
  return temp;
}

bool CommitFile(const std::string& temp, const std::string& path) {
  const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return CommitTempFile(fd, temp, path);
}

bool IsTempFileName(const std::string& name) {
  // The tag and suffix, optionally followed by the ".XXXXXX" of a file the ZIP library was
  // writing in its place when the run stopped.
  size_t end = name.size();
  const std::string suffix = kTempSuffix;
  if (end >= 7 + suffix.size() && name[end - 7] == '.' &&
      name.compare(end - 7 - suffix.size(), suffix.size(), suffix) == 0) {
    end -= 7;
  }
  if (end < suffix.size() + kTagDigits + 2) return false;
  if (name.compare(end - suffix.size(), suffix.size(), suffix) != 0) return false;
  const size_t tag = end - suffix.size() - kTagDigits;
  if (name[tag - 1] != '.') return false;
  for (size_t i = tag; i < tag + kTagDigits; ++i) {
    if (!IsHexDigit(name[i])) return false;
  }
  return true;
}

int RemoveStaleTempFiles(const std::string& folder, bool below) {
  const auto entries = ListDir(folder);
  if (!entries) return 0;
  const std::string base =
      folder.empty() || folder.back() == PathDelim ? folder : folder + PathDelim;
  int removed = 0;
  for (const DirEntry& entry : *entries) {
    const std::string full = base + entry.name;
    if (entry.isDir) {
      if (below) removed += RemoveStaleTempFiles(full, true);  // a link is never a folder here
    } else if (IsTempFileName(entry.name) && ::unlink(full.c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace jornavo::platform

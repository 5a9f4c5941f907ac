// PlatformTempFiles -- the names of the run's own temporary files, and the removal of those an
// interrupted run left behind.
#include "platform/PlatformTempFiles.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

namespace {

constexpr const char* kTempSuffix = ".part";
constexpr size_t kTagDigits = 16;  // hex digits of the unique tag before the suffix

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// One engine per thread: journals converted at once make their files at the same time. The
// seed mixes in the clock and the thread, in case the system's random source is a fixed one.
uint64_t RandomTag() {
  thread_local std::mt19937_64 random{
      std::random_device{}() ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      std::hash<std::thread::id>{}(std::this_thread::get_id())};
  return random();
}

}  // namespace

std::string UniqueTempName(const std::string& path) {
  char tag[kTagDigits + 1];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(RandomTag()));
  return path + "." + tag + kTempSuffix;
}

std::string CreateTempFile(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return std::string();
  std::string temp;
  const FileHandle file = OpenTempFile(path, temp);
  if (file == kNoFile) return std::string();
  CloseFile(file);
  return temp;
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
    } else if (IsTempFileName(entry.name) && RemoveFileName(full)) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace jornavo::platform

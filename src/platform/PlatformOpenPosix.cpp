// PlatformOpenPosix -- hands a folder or document to the desktop's opener, without a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/Platform.h"

extern char** environ;

namespace jornavo::platform {

namespace {

bool SpawnOpener(const std::string& path) {
  if (path.empty()) return false;
  // Absolute, so the path can never be read as an option of the opener.
  std::string target = ExpandFileName(path);
  char program[] = "xdg-open";
  char* argv[] = {program, target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the opener when it ends so no zombie stays behind; the caller does not wait.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool OpenFolder(const std::string& path) {
  return DirectoryExists(path) && SpawnOpener(path);
}

bool OpenDocument(const std::string& path) {
  return FileExists(path) && SpawnOpener(path);
}

}  // namespace jornavo::platform

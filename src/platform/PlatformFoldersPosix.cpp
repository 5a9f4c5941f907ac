// PlatformFoldersPosix -- the user's data root, the system-wide fallback and the program folder.
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/PlatformSystem.h"

namespace jornavo::platform {

// Builds folder names from the environment, the password database, the link /proc/self/exe and
// fixed paths. A folder that cannot be found comes back as an empty string. SystemProgramFolder
// starts from the executable's folder and goes on to its data folders, keeping the executable's
// folder as the last resort.
const char PathDelim = '/';

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // A null pointer must not reach std::string, so an unset variable reads the same as an empty
  // one.
  return value ? std::string(value) : std::string();
}

std::string WithDelim(std::string path) {
  if (!path.empty() && path.back() != PathDelim) path += PathDelim;
  return path;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX + 1];
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return std::string();
  // readlink writes no terminating zero, so the length comes from its result.
  std::string exe(buf, static_cast<size_t>(n));
  const size_t slash = exe.find_last_of(PathDelim);
  // The slash stays on: "/opt/app/bin/run" gives "/opt/app/bin/", ready for "../share" to be
  // appended.
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

std::string UserDataRoot() {
  // The base-directory rules ignore a relative XDG_DATA_HOME.
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg;
  const std::string home = Env("HOME");
  if (!home.empty()) return WithDelim(home) + ".local/share";
  return std::string();
}

std::string HomeFolder() {
  const std::string home = Env("HOME");
  if (!home.empty()) return home;
  // The entry lives in storage the library may reuse, so the name is copied out at once.
  const passwd* user = ::getpwuid(::getuid());
  return user != nullptr && user->pw_dir != nullptr ? std::string(user->pw_dir) : std::string();
}

std::string RootFolder(const std::string&) {
  return std::string(1, PathDelim);
}

std::string CommonProgramsFolder() {
  return "/usr/local/share";
}

std::string SystemProgramFolder() {
  const std::string exeDir = ExecutableFolder();
  if (exeDir.empty()) return std::string();
    // An installed program (<prefix>/bin) finds its shipped files in <prefix>/share/jornavo;
    // a build tree keeps them beside the executable.
#ifdef JORNAVO_INSTALL_DATADIR
  const std::string installed = WithDelim(JORNAVO_INSTALL_DATADIR);
  if (exeDir == ExpandFileName(installed + "../../bin/") && DirectoryExists(installed)) {
    return installed;
  }
#endif
  const std::string relocated = ExpandFileName(exeDir + "../share/jornavo/");
  if (DirectoryExists(relocated)) return relocated;
  return exeDir;
}

}  // namespace jornavo::platform

// PlatformFoldersWin32 -- the roaming application data, the user's profile and the program
// folder.
#include <shlobj.h>

#include <vector>

#include "platform/PlatformSystem.h"
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

namespace jornavo::platform {

// Asks Windows for each folder and returns it as UTF-8, or an empty string when the system gives
// none. The data root and the profile try an environment variable before the known folder. Env and
// SystemProgramFolder both repeat their call with a larger buffer until the answer fits.
const char PathDelim = '\\';

namespace {

std::string Env(const wchar_t* name) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    // On success n leaves out the terminator; when the buffer is too small it is the size needed
    // with it. A value of 300 characters gives 301 first, then 300 in a buffer of 301.
    if (n < buffer.size()) return win::Utf8(buffer.data(), n);
    buffer.resize(n);
  }
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) {
    folder = win::Utf8(std::wstring(path));
  }
  // Needed after a failed call as well; a null pointer does no harm here.
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

// The variables first, as the command prompt shows them: tests and administrators set them.
std::string UserDataRoot() {
  const std::string appData = Env(L"APPDATA");
  return appData.empty() ? KnownFolder(FOLDERID_RoamingAppData) : appData;
}

std::string HomeFolder() {
  const std::string profile = Env(L"USERPROFILE");
  return profile.empty() ? KnownFolder(FOLDERID_Profile) : profile;
}

std::string RootFolder(const std::string& path) {
  const std::string full = ResolvedPath(path);
  return full.substr(0, win::RootLength(full));
}

std::string CommonProgramsFolder() {
  return KnownFolder(FOLDERID_ProgramData);
}

std::string SystemProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) {
      const std::string exe = ExpandFileName(win::Utf8(buffer.data(), n));
      const size_t delim = exe.find_last_of(PathDelim);
      return delim == std::string::npos ? std::string() : exe.substr(0, delim + 1);
    }
    // A cut-off name returns just the buffer's size, not the size needed, so the buffer doubles:
    // 260, 520, 1040.
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace jornavo::platform

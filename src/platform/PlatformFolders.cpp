// PlatformFolders -- the program folder, as the system finds it or as pinned.
#include <optional>

#include "platform/Platform.h"
#include "platform/PlatformSystem.h"

namespace jornavo::platform {

namespace {

std::optional<std::string>& PinnedProgramFolder() {
  static std::optional<std::string> pinned;
  return pinned;
}

}  // namespace

std::string ProgramFolder() {
  if (PinnedProgramFolder()) return *PinnedProgramFolder();
  return SystemProgramFolder();
}

void SetProgramFolder(const std::string& folder) {
  if (folder.empty()) {
    PinnedProgramFolder().reset();
  } else {
    PinnedProgramFolder() = folder.back() == PathDelim ? folder : folder + PathDelim;
  }
}

}  // namespace jornavo::platform

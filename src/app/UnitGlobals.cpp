// UnitGlobals -- the program-wide values, the data folder and the command-line switches.
#include "app/UnitGlobals.h"

#include "app/UnitIniFile.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"

namespace jornavo {

std::string AppTitle = "KORAX TR-GoBD";
std::string DataFolder;
std::string StartDate;
int UILanguage = 1;
bool ZBFEdition = false;
bool LogUnhandledItemcodes = false;
bool DebugMode = false;
bool ExtractMode = false;
bool UseHexItemCodes = false;
bool ClearDestDir = false;
bool DoNotAskBefore = false;
const char* const DefaultArchivePassword = "Rk7$wQm2#Lz9pVx4Nh!";
std::string ArchivePassword = DefaultArchivePassword;

void InitGlobals() {
  AppTitle = "KORAX TR-GoBD";
  StartDate = FormatDateTime("yyyymmdd", Now());
  UILanguage = 1;
  ZBFEdition = false;
  LogUnhandledItemcodes = false;
  DebugMode = false;
  ExtractMode = false;
  UseHexItemCodes = false;
  ClearDestDir = false;
  DoNotAskBefore = false;
  ArchivePassword = DefaultArchivePassword;
}

std::string SettingsFileName() {
  return DataFolder + "jornavo.ini";
}

void SetupDataFolder(const std::string& overrideFolder) {
  std::string folder;
  if (!overrideFolder.empty()) {
    folder = WithTrailingBackslash(platform::ExpandFileName(overrideFolder));
  } else {
    std::string root = platform::UserDataRoot();
    if (root.empty()) root = platform::CommonProgramsFolder();
    folder = WithTrailingBackslash(WithTrailingBackslash(root) + AppTitle);
  }
  DataFolder = folder;
  // A folder that cannot be made shows up at the first log entry.
  if (!platform::DirectoryExists(DataFolder)) ForceFolders(DataFolder);
}

void LoadArchivePassword() {
  const std::string value =
      ReadIniString(SettingsFileName(), "CONVERT", "ArchivePassword", DefaultArchivePassword);
  ArchivePassword = value.empty() ? std::string(DefaultArchivePassword) : value;
}

void ParseSwitches(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    const std::string sw = UpperCase(StripQuotes(arg));
    if (sw == "/DEBUG_MODE") {
      DebugMode = true;
      LogUnhandledItemcodes = true;
    } else if (sw == "/EXTRACT#MODE") {
      ExtractMode = true;
    } else if (sw == "/USEHEXITEMCODES") {
      UseHexItemCodes = true;
    } else if (sw == "/CLEARDESTDIR") {
      ClearDestDir = true;
    } else if (sw == "/DONOTASKBEFORE") {
      DoNotAskBefore = true;
    }
  }
}

}  // namespace jornavo

// UnitGlobals -- the program-wide values, the data folder and the command-line switches.
#include "app/UnitGlobals.h"

#include "app/UnitIniFile.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

// Holds the process-wide values and fills them at start-up. InitGlobals puts back the defaults of
// everything but DataFolder, so it must run before ParseSwitches and LoadArchivePassword, whose
// results it would wipe out. SetupDataFolder builds the default folder name from AppTitle, and
// LoadArchivePassword reads the settings file inside that folder, so the folder has to be set
// first. The two error-text functions turn a platform error into wording for the user.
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

// DataFolder already ends with the separator, so none is added. While DataFolder is still empty
// the result is a bare relative name.
std::string SettingsFileName() {
  return DataFolder + "jornavo.ini";
}

std::string SetupDataFolder(const std::string& overrideFolder) {
  std::string folder;
  if (!overrideFolder.empty()) {
    folder = WithTrailingBackslash(platform::ExpandFileName(overrideFolder));
  } else {
    std::string root = platform::UserDataRoot();
    if (root.empty()) root = platform::CommonProgramsFolder();
    folder = WithTrailingBackslash(WithTrailingBackslash(root) + AppTitle);
    // The per-user folder lies below the home folder; one that is not there is an error of the
    // environment (a service account, a typo in HOME), not a folder to make.
    const std::string home = platform::HomeFolder();
    // The prefix test includes the trailing separator, so a home folder "/home/an" does not match
    // "/home/anna/...". An override folder never gets here.
    if (!home.empty() && folder.rfind(WithTrailingBackslash(home), 0) == 0 &&
        !platform::DirectoryExists(home)) {
      // DataFolder is set even on this failure, so an empty DataFolder is no sign of an error;
      // only the returned text is.
      DataFolder = folder;
      // clang-format off
      return Format(Translate("Der persönliche Ordner \"%s\" existiert nicht; der Datenordner wird nicht angelegt (--data-dir wählt einen anderen)."),
                    home);
      // clang-format on
    }
  }
  DataFolder = folder;
  // The outcome of ForceFolders is not looked at here; the write check below reports a folder that
  // could not be made.
  if (!platform::DirectoryExists(DataFolder)) ForceFolders(DataFolder);
  const platform::EntryError problem = platform::FolderWriteProblem(DataFolder);
  if (problem == platform::EntryError::None) return std::string();
  return Format(Translate("Der Datenordner \"%s\" kann nicht beschrieben werden: %s."), DataFolder,
                EntryErrorText(problem));
}

std::string EntryErrorText(platform::EntryError error) {
  switch (error) {
    case platform::EntryError::None:
      return std::string();
    case platform::EntryError::AccessDenied:
      return Translate("keine Berechtigung");
    case platform::EntryError::NameTooLong:
      return Translate("der Pfad ist länger, als das System zulässt");
    case platform::EntryError::ReadOnly:
      return Translate("das Dateisystem ist schreibgeschützt");
    case platform::EntryError::NoSpace:
      return Translate("kein Platz mehr");
    case platform::EntryError::TooLarge:
      return Translate("die Datei wird größer, als das Dateisystem zulässt");
    case platform::EntryError::Missing:
      return Translate("der Ordner fehlt und lässt sich nicht anlegen");
    case platform::EntryError::Other:
      break;
  }
  // Reached by Other, which leaves the switch with break.
  return Translate("Lesefehler");
}

std::string WriteFailureText(const std::string& fileName, platform::EntryError why) {
  // Other is caught here because EntryErrorText would call it a read error, which does not fit a
  // failed write.
  if (why == platform::EntryError::None || why == platform::EntryError::Other)
    return Format("Can't write file \"%s\"", fileName);
  return Format(Translate("Die Datei \"%s\" kann nicht geschrieben werden: %s."), fileName,
                EntryErrorText(why));
}

void LoadArchivePassword() {
  const std::string value =
      ReadIniString(SettingsFileName(), "CONVERT", "ArchivePassword", DefaultArchivePassword);
  // The default passed above covers a missing key or an unreadable file; this test covers a key
  // that is present with an empty value.
  ArchivePassword = value.empty() ? std::string(DefaultArchivePassword) : value;
}

void ParseSwitches(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    // Switches match whole and in any letter case; unknown arguments are skipped. A switch can
    // only turn a flag on.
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

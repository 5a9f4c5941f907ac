// UnitGlobals -- program-wide values and switch flags, set at start-up and read everywhere.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace jornavo {

extern std::string AppTitle;    // "KORAX TR-GoBD"
extern std::string DataFolder;  // per-user data folder, ends with the path separator
extern std::string StartDate;   // "YYYYMMDD", local date at program start
extern int UILanguage;          // 1 = German, 2 = English
extern bool ZBFEdition;         // false in this program
extern bool LogUnhandledItemcodes;
extern bool DebugMode;
extern bool ExtractMode;
extern bool UseHexItemCodes;
extern bool ClearDestDir;
extern bool DoNotAskBefore;
extern std::string ArchivePassword;  // setting CONVERT/ArchivePassword; never logged or shown

// Default of the setting CONVERT/ArchivePassword.
extern const char* const DefaultArchivePassword;

// Sets AppTitle, StartDate (from the platform clock), ZBFEdition and resets every flag.
void InitGlobals();

// DataFolder + "jornavo.ini".
std::string SettingsFileName();

// Determines and creates DataFolder. `overrideFolder` (e.g. --data-dir) wins when not empty.
// Returns why the folder cannot be used (translated, naming the folder and the reason), empty
// when it can. A missing home folder is such a reason: it is never created.
std::string SetupDataFolder(const std::string& overrideFolder = std::string());

// The translated reason for `error` ("keine Berechtigung", ...); empty for None.
std::string EntryErrorText(platform::EntryError error);

// Why `fileName` could not be written: with a known reason (a full disk, a file grown past the
// file system's limit, no permission, a read-only file system) a translated sentence naming
// file and reason, else "Can't write file "<name>"".
std::string WriteFailureText(const std::string& fileName, platform::EntryError why);

// ArchivePassword from the settings file (CONVERT/ArchivePassword); an empty or missing value
// gives DefaultArchivePassword, so an archive is never packed without a password.
void LoadArchivePassword();

// Sets the switch flags from the arguments (the program's own path not included).
void ParseSwitches(const std::vector<std::string>& args);

// Retrying integer settings access; raise std::runtime_error with the exact English texts.
int ReadIniInteger(const std::string& fileName, const std::string& section, const std::string& key,
                   int defaultValue);
void WriteIniInteger(const std::string& fileName, const std::string& section,
                     const std::string& key, int value);

// Plain string settings (one pass, no retries).
std::string ReadIniString(const std::string& fileName, const std::string& section,
                          const std::string& key, const std::string& defaultValue);
void WriteIniString(const std::string& fileName, const std::string& section, const std::string& key,
                    const std::string& value);

}  // namespace jornavo

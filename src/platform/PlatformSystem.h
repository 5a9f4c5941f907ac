// PlatformSystem -- what each system's files hand to the platform files shared by all systems.
#pragma once

#include <string>

namespace jornavo::platform {

// The folder of the program's shipped files as the system finds it; ends with PathDelim, empty
// when unknown.
std::string SystemProgramFolder();

struct LocaleFormats {
  std::string shortDate = "dd.mm.yyyy";
  std::string longTime = "hh:nn:ss";
  char decimal = ',';
};
// The user's formats as the system's locale settings give them; German where they give none.
LocaleFormats SystemLocaleFormats();

}  // namespace jornavo::platform

// PlatformLocaleWin32 -- the user's short date, long time and decimal separator from the
// regional settings.
#include "platform/PlatformSystem.h"
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

namespace jornavo::platform {

namespace {

std::string UserLocaleInfo(LCTYPE type) {
  wchar_t buffer[128];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
  return n > 1 ? win::Utf8(buffer, static_cast<size_t>(n - 1)) : std::string();
}

}  // namespace

LocaleFormats SystemLocaleFormats() {
  LocaleFormats formats;
  const std::string date = win::PictureToPattern(UserLocaleInfo(LOCALE_SSHORTDATE));
  const std::string time = win::PictureToPattern(UserLocaleInfo(LOCALE_STIMEFORMAT));
  const std::string decimal = UserLocaleInfo(LOCALE_SDECIMAL);
  if (!date.empty()) formats.shortDate = date;
  if (!time.empty()) formats.longTime = time;
  // One character of one byte; anything longer cannot stand in a number's place.
  if (decimal.size() == 1) formats.decimal = decimal[0];
  return formats;
}

}  // namespace jornavo::platform

// PlatformLocale -- the user's short date, long time and decimal separator, read once.
#include <optional>

#include "platform/Platform.h"
#include "platform/PlatformSystem.h"

namespace jornavo::platform {

namespace {

std::optional<LocaleFormats>& Cached() {
  static std::optional<LocaleFormats> cached;
  return cached;
}

const LocaleFormats& Current() {
  if (!Cached()) Cached() = SystemLocaleFormats();
  return *Cached();
}

}  // namespace

std::string ShortDateFormat() {
  return Current().shortDate;
}
std::string LongTimeFormat() {
  return Current().longTime;
}
char DecimalSeparator() {
  return Current().decimal;
}

void SetLocaleFormats(const std::string& shortDate, const std::string& longTime, char decimal) {
  if (shortDate.empty()) {
    Cached().reset();
  } else {
    Cached() = LocaleFormats{shortDate, longTime, decimal};
  }
}

}  // namespace jornavo::platform

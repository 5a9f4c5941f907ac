// PlatformLocalePosix -- the user's short date, long time and decimal separator from the locale.
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "platform/Platform.h"
#include "platform/PlatformSystem.h"

namespace jornavo::platform {

namespace {

// The locale name the C library would use for one category.
std::string LocaleName(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return std::string();
}

bool IsPlainC(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// strftime conversions to the UnitDateTime letters; 12-hour clocks are shown as 24-hour.
std::string ConvertPattern(const char* fmt) {
  std::string out;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    ++p;
    while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0')
      ++p;
    switch (*p) {
      case 'd':
      case 'e':
        out += "dd";
        break;
      case 'm':
        out += "mm";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'y':
        out += "yy";
        break;
      case 'H':
      case 'I':
      case 'k':
      case 'l':
        out += "hh";
        break;
      case 'M':
        out += "nn";
        break;
      case 'S':
        out += "ss";
        break;
      case 'T':
      case 'r':
      case 'X':
        out += "hh:nn:ss";
        break;
      case 'D':
        out += "mm/dd/yy";
        break;
      case 'F':
        out += "yyyy-mm-dd";
        break;
      case '%':
        out += '%';
        break;
      case '\0':
        return out;
      default:
        break;  // %p, %Z and the like have no counterpart
    }
  }
  // Drop what a dropped conversion left dangling (" " after "hh:nn:ss" of "%r").
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

}  // namespace

LocaleFormats SystemLocaleFormats() {
  LocaleFormats formats;
  const std::string timeName = LocaleName("LC_TIME");
  if (!IsPlainC(timeName)) {
    if (locale_t loc = newlocale(LC_TIME_MASK, timeName.c_str(), locale_t(nullptr))) {
      const std::string date = ConvertPattern(nl_langinfo_l(D_FMT, loc));
      const std::string time = ConvertPattern(nl_langinfo_l(T_FMT, loc));
      if (!date.empty()) formats.shortDate = date;
      if (!time.empty()) formats.longTime = time;
      freelocale(loc);
    }
  }
  const std::string numericName = LocaleName("LC_NUMERIC");
  if (!IsPlainC(numericName)) {
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, numericName.c_str(), locale_t(nullptr))) {
      const char* radix = nl_langinfo_l(RADIXCHAR, loc);
      if (radix && radix[0] && !radix[1]) formats.decimal = radix[0];
      freelocale(loc);
    }
  }
  return formats;
}

}  // namespace jornavo::platform

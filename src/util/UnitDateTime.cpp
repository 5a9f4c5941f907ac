// UnitDateTime -- day-serial dates: encoding, decoding and the pattern formats.
#include "util/UnitDateTime.h"

#include <cmath>
#include <cstdio>

#include "platform/Platform.h"

namespace jornavo {

namespace {

constexpr double kMsPerDay = 86400000.0;

bool IsLeapYear(int year) {
  // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table unchecked and must be 1 to 12.
int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1 January of year 1 (proleptic Gregorian), the first day counting as 0.
constexpr long DaysFromCivil(int y, int m, int d) {
  // Howard Hinnant's algorithm, shifted so that 0001-01-01 is day 0.
  y -= m <= 2;
  // The year is counted from March here, January and February belonging to the year before.
  // Division rounds toward zero, so negative years are shifted by 399 to land in the era below.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The day within the March-based year: 1 March gives 0. The leap day comes last, so it shifts no
  // other month.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;  // days since 1970-01-01
}

// The inverse of DaysFromCivil, using the same shift of 719468; the two must change together.
void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Taking out the leap days first makes the division by 365 exact. The last day of an era,
  // 146096, becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long yy = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month 0 is March, so 10 and 11 become January and February, and the next line moves those two
  // into the following calendar year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// constexpr: dates encoded during static initialisation elsewhere must see it.
constexpr long kEpochOffset = DaysFromCivil(1899, 12, 30);  // TDateTime 0 in Unix days

// Whole milliseconds of the day, rounded so that 14:25:01 never reads as 14:25:00.999.
long MsOfDay(TDateTime dt) {
  const double frac = std::fabs(dt - std::trunc(dt));
  long ms = std::lround(frac * kMsPerDay);
  // A fraction just below a full day can round up to 24:00:00.000. It is held at 23:59:59.999,
  // because DecodeDate takes the day separately and would not carry it over.
  if (ms >= 86400000L) ms = 86399999L;
  return ms;
}

// `value` with leading zeros to `width` digits ("%0*d"); written by hand, as every receipt's
// sequence number formats its date and time.
std::string Digits(int value, int width) {
  char buf[16];
  // The loop below handles neither a sign nor widths beyond ten; an int has at most ten digits, so
  // everything else fits the buffer.
  if (value < 0 || width > 10) {
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
  }
  char* end = buf + sizeof buf;
  char* p = end;
  // Digits are written backwards from the end of the buffer, at least one even for 0. With width
  // 2, 7 gives "7" and is then filled to "07"; a longer number is not cut.
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (end - p < width)
    *--p = '0';
  return std::string(p, end);
}

}  // namespace

// The month is tested before DaysInMonth is called, which keeps its table index in range.
bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return 0;
  // 1 January 1970 is Unix day 0 and the offset is -25569, so it encodes as 25569.
  return static_cast<TDateTime>(DaysFromCivil(year, month, day) - kEpochOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999) {
    return 0;
  }
  // 06:00 gives 21600000 / 86400000 = 0.25. Midnight is 0 as well, so the result alone does not
  // tell it from a rejected time.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
}

TDateTime FromLocalTime(const platform::LocalTime& time) {
  return EncodeDate(time.year, time.month, time.day) +
         EncodeTime(time.hour, time.minute, time.second, time.millisecond);
}

namespace {
std::optional<TDateTime>& FixedNow() {
  static std::optional<TDateTime> fixed;
  return fixed;
}
}  // namespace

TDateTime Now() {
  if (FixedNow()) return *FixedNow();
  return FromLocalTime(platform::LocalNow());
}

void SetFixedNow(std::optional<TDateTime> now) {
  FixedNow() = now;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  // Rounding down drops the time of day. The value 0 decodes to 30 December 1899, so test for "no
  // date" beforehand.
  CivilFromDays(static_cast<long>(std::floor(dt)) + kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec) {
  // All four parts come from one rounded count, so a carry from milliseconds reaches seconds,
  // minutes and hours alike.
  long ms = MsOfDay(dt);
  msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  second = static_cast<int>(ms % 60);
  ms /= 60;
  minute = static_cast<int>(ms % 60);
  hour = static_cast<int>(ms / 60);
}

int DayOfWeek(TDateTime dt) {
  // 30 December 1899 was a Saturday (7).
  const long days = static_cast<long>(std::floor(dt));
  // The remainder can be negative for days before the start, hence the added 7. Day 0 gives (0 + 7
  // + 6) % 7 + 1 = 7, day 1 gives 1, a Sunday.
  return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

std::string FormatDateTime(const std::string& pattern, TDateTime dt) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(dt, year, month, day);
  DecodeTime(dt, hour, minute, second, msec);
  std::string out;
  out.reserve(pattern.size() + 4);
  size_t i = 0;
  auto starts = [&](const char* token) {
    // compare stops at the end of the pattern, so a token longer than what is left simply does not
    // match.
    return pattern.compare(i, std::char_traits<char>::length(token), token) == 0;
  };
  while (i < pattern.size()) {
    // The four-letter year must be tried before "yy", or "yyyy" would print the short year twice.
    // Months are "mm" everywhere; minutes are "nn".
    if (starts("yyyy")) {
      out += Digits(year, 4);
      i += 4;
    } else if (starts("yy")) {
      out += Digits(year % 100, 2);
      i += 2;
    } else if (starts("mm")) {
      out += Digits(month, 2);
      i += 2;
    } else if (starts("dd")) {
      out += Digits(day, 2);
      i += 2;
    } else if (starts("hh")) {
      out += Digits(hour, 2);
      i += 2;
    } else if (starts("nn")) {
      out += Digits(minute, 2);
      i += 2;
    } else if (starts("ss")) {
      out += Digits(second, 2);
      i += 2;
    } else if (starts("zzz")) {
      out += Digits(msec, 3);
      i += 3;
    } else {
      // A single letter such as "h" is no token and is copied like a separator.
      out += pattern[i++];
    }
  }
  return out;
}

std::string ShortDateString(TDateTime dt) {
  return FormatDateTime(platform::ShortDateFormat(), dt);
}

std::string LongTimeString(TDateTime dt) {
  return FormatDateTime(platform::LongTimeFormat(), dt);
}

}  // namespace jornavo

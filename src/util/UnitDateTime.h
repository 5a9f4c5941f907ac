// UnitDateTime -- dates as days since 30 December 1899, the time of day as the fraction.
#pragma once

#include <optional>
#include <string>

namespace jornavo {

namespace platform {
struct LocalTime;
}

using TDateTime = double;  // 0 = no date

// The local clock. Tests pin it with SetFixedNow; nullopt returns to the real clock.
TDateTime Now();
void SetFixedNow(std::optional<TDateTime> now);
// A moment of the platform clock or file system as a TDateTime.
TDateTime FromLocalTime(const platform::LocalTime& time);

bool IsValidDate(int year, int month, int day);
// 0 when the date does not exist.
TDateTime EncodeDate(int year, int month, int day);
// 0 when the time is out of range.
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);
// The whole-day part (the date without its time).
inline int DateOf(TDateTime dt) {
  return static_cast<int>(dt);
}

// Pattern letters: yyyy yy mm dd hh nn ss zzz; every other character is copied.
// "yymmdd", "hhnn", "yyyymmdd", "hhnnss", "hhnnsszzz", "hh:nn:ss", "dd.mm.yyyy".
std::string FormatDateTime(const std::string& pattern, TDateTime dt);

// The user's short date and long time, from the platform (German with the C/POSIX locale).
std::string ShortDateString(TDateTime dt);
std::string LongTimeString(TDateTime dt);

}  // namespace jornavo

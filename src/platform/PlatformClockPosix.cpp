// PlatformClockPosix -- the local wall-clock time.
#include <chrono>
#include <ctime>

#include "platform/Platform.h"

namespace jornavo::platform {

LocalTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  // Seconds and milliseconds come from one clock reading, so they cannot disagree: 1700000000123
  // ms gives second 1700000000 and remainder 123.
  const std::time_t secs = static_cast<std::time_t>(ms.count() / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_year counts from 1900 and tm_mon from 0; a leap second, 60, is reported as 59.
  return LocalTime{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   local.tm_sec > 59 ? 59 : local.tm_sec,
                   static_cast<int>(ms.count() % 1000)};
}

}  // namespace jornavo::platform

// PlatformClockWin32 -- the local wall-clock time.
#include "platform/PlatformWin32.h"

namespace jornavo::platform {

LocalTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                   now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace jornavo::platform

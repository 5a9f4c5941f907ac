// PlatformClock -- local wall-clock time (pinnable for tests), the monotonic tick and sleeping.
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/Platform.h"

namespace jornavo::platform {

namespace {
std::optional<TDateTime>& FixedNow() {
  static std::optional<TDateTime> fixed;
  return fixed;
}
}  // namespace

TDateTime Now() {
  if (FixedNow()) return *FixedNow();
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const std::time_t secs = static_cast<std::time_t>(ms.count() / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int>(ms.count() % 1000));
}

void SetFixedNow(std::optional<TDateTime> now) {
  FixedNow() = now;
}

uint64_t TickCountMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void SleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace jornavo::platform

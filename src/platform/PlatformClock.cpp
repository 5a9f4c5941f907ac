// PlatformClock -- the monotonic tick and sleeping, the same on every system.
#include <chrono>
#include <thread>

#include "platform/Platform.h"

namespace jornavo::platform {

uint64_t TickCountMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void SleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace jornavo::platform

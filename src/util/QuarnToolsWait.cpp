// QuarnToolsWait -- waiting with the window kept responsive, and the random retry wait.
#include <cmath>
#include <random>

#include "platform/Platform.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

std::function<void()>& EventPump() {
  static std::function<void()> pump;
  return pump;
}

std::function<void(double, bool)>& WaitHook() {
  static std::function<void(double, bool)> hook;
  return hook;
}

// Short enough that a pending repaint is handled promptly, long enough not to spin.
constexpr uint64_t kSliceMs = 10;

}  // namespace

void SetEventPump(std::function<void()> pump) {
  EventPump() = std::move(pump);
}

void SetWaitHook(std::function<void(double seconds, bool handleEvents)> hook) {
  WaitHook() = std::move(hook);
}

void WaitWithMessages(double seconds, bool handleEvents) {
  if (WaitHook()) {
    WaitHook()(seconds, handleEvents);
    return;
  }
  const double total = std::trunc(seconds * 1000.0);
  const uint64_t waitMs = total > 0 ? static_cast<uint64_t>(total) : 0;
  const uint64_t start = platform::TickCountMs();
  while (true) {
    if (handleEvents && EventPump()) EventPump()();
    // Unsigned difference: correct across a wrap of the counter.
    const uint64_t elapsed = platform::TickCountMs() - start;
    if (elapsed >= waitMs) break;
    const uint64_t left = waitMs - elapsed;
    platform::SleepMs(static_cast<uint32_t>(left < kSliceMs ? left : kSliceMs));
  }
}

double RandomRetryWait() {
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int> ms(100, 599);
  return ms(engine) / 1000.0;
}

}  // namespace jornavo

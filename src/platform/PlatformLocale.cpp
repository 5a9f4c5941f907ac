// PlatformLocale -- the user's short date, long time and decimal separator, read once.
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/Platform.h"
#include "platform/PlatformSystem.h"

namespace jornavo::platform {

namespace {

// Journals are analysed on several threads at once (the run's workers, the verifier's
// re-derivation), so the first read and a test's pinning must not race. The separator is read for
// every amount, so it has a lock-free copy; -1 means "not read yet".
std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}
std::optional<LocaleFormats>& Cached() {
  static std::optional<LocaleFormats> cached;
  return cached;
}
std::atomic<int> cachedDecimal{-1};

LocaleFormats Current() {
  const std::lock_guard<std::mutex> lock(Guard());
  if (!Cached()) Cached() = SystemLocaleFormats();
  cachedDecimal.store(static_cast<unsigned char>(Cached()->decimal), std::memory_order_release);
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
  const int decimal = cachedDecimal.load(std::memory_order_acquire);
  if (decimal >= 0) return static_cast<char>(decimal);
  return Current().decimal;
}

void SetLocaleFormats(const std::string& shortDate, const std::string& longTime, char decimal) {
  const std::lock_guard<std::mutex> lock(Guard());
  if (shortDate.empty()) {
    Cached().reset();
    cachedDecimal.store(-1, std::memory_order_release);
  } else {
    Cached() = LocaleFormats{shortDate, longTime, decimal};
    cachedDecimal.store(static_cast<unsigned char>(decimal), std::memory_order_release);
  }
}

}  // namespace jornavo::platform

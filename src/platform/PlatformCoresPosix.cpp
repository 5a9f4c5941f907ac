// PlatformCoresPosix -- how many cores the process may use, for sizing its worker threads.
#include <thread>

#include "platform/Platform.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace jornavo::platform {

unsigned CoreCount() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

}  // namespace jornavo::platform

// PlatformCoresPosix -- how many cores the process may use, for sizing its worker threads.
#include <sys/resource.h>

#include <algorithm>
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

unsigned OpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1u << 20;
  return static_cast<unsigned>(std::clamp<rlim_t>(limit.rlim_cur, 1, 1u << 20));
}

}  // namespace jornavo::platform

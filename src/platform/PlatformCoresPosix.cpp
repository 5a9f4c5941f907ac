// PlatformCoresPosix -- the cores, open files and memory the process may use, for sizing its
// worker threads.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/Platform.h"

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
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

uint64_t AvailableMemory() {
#if defined(__linux__)
  // Free pages alone undercount: a machine that has read many files holds them as cache.
  if (FILE* info = std::fopen("/proc/meminfo", "re")) {
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof(line), info) != nullptr)
      found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
    std::fclose(info);
    if (found) return static_cast<uint64_t>(kb) * 1024;
  }
#endif
#if defined(_SC_AVPHYS_PAGES)
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
#endif
  return 0;
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc otherwise raises it after the first large block is freed, and from
  // then on keeps such blocks in each thread's arena (about 8 MB more at the peak of a run).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace jornavo::platform

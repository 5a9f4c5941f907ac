// PlatformCoresWin32 -- the cores (from the affinity mask), open files and memory the process
// may use.
#include <bit>
#include <thread>

#include "platform/PlatformWin32.h"

namespace jornavo::platform {

unsigned CoreCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  }
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

unsigned OpenFileLimit() {
  // Handles have no small per-process limit here; the C runtime's own table starts at 512.
  return 512;
}

uint64_t AvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys;
}

void ReturnLargeBlocksWhenFreed() {
  // The Windows heap hands blocks above its own threshold (about half a megabyte) straight back.
}

}  // namespace jornavo::platform

// PlatformFaults -- the hooks through which tests make file operations and thread starts fail.
#include "platform/PlatformFaults.h"

#include <vector>

namespace jornavo::platform {

namespace {

// Built on first use, so a hook can be set even during static initialisation.
FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

ThreadFaultHook& ThreadHook() {
  static ThreadFaultHook hook;
  return hook;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) {
  FaultHook() = std::move(hook);
}

bool InjectedFault(FileOp op, const std::string& path) {
  // The hook is tested first because calling an empty std::function throws.
  return FaultHook() && FaultHook()(op, path);
}

void SetThreadFaultHook(ThreadFaultHook hook) {
  ThreadHook() = std::move(hook);
}

bool InjectedThreadFault() {
  return ThreadHook() && ThreadHook()();
}

void RunWithHelpers(size_t helpers, const std::function<void()>& work) {
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) {
    try {
      threads.push_back(StartThread(work));
    } catch (const std::system_error&) {
      // With four helpers asked for and the third refused, two helpers and the caller share the
      // work.
      break;
    }
  }
  work();
  // Destroying a std::thread that is still joinable ends the program, so the joins come before the
  // vector goes.
  for (std::thread& t : threads)
    t.join();
}

}  // namespace jornavo::platform

// PlatformFaults -- the hooks through which tests make file operations and thread starts fail.
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

namespace {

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
  return FaultHook() && FaultHook()(op, path);
}

void SetThreadFaultHook(ThreadFaultHook hook) {
  ThreadHook() = std::move(hook);
}

bool InjectedThreadFault() {
  return ThreadHook() && ThreadHook()();
}

}  // namespace jornavo::platform

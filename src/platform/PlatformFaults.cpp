// PlatformFaults -- the hook through which tests make file operations fail.
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

namespace {

FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) {
  FaultHook() = std::move(hook);
}

bool InjectedFault(FileOp op, const std::string& path) {
  return FaultHook() && FaultHook()(op, path);
}

}  // namespace jornavo::platform

// ThreadLimit -- a process at its thread limit, for the length of a scope: the first thread
// starts are let through, every later one is refused.
#pragma once

#include <atomic>
#include <memory>

#include "platform/PlatformFaults.h"

namespace jornavo::test {

class ThreadLimit {
 public:
  explicit ThreadLimit(int allowed) : FLeft(std::make_shared<std::atomic<int>>(allowed)) {
    platform::SetThreadFaultHook([left = FLeft] { return left->fetch_sub(1) <= 0; });
  }
  ~ThreadLimit() { platform::SetThreadFaultHook(nullptr); }
  ThreadLimit(const ThreadLimit&) = delete;
  ThreadLimit& operator=(const ThreadLimit&) = delete;

  // How many starts were refused so far.
  int Refused() const { return FLeft->load() < 0 ? -FLeft->load() : 0; }

 private:
  std::shared_ptr<std::atomic<int>> FLeft;
};

}  // namespace jornavo::test

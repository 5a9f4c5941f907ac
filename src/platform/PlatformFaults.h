// PlatformFaults -- lets tests make file operations and thread starts fail, to exercise retries,
// fallbacks and error paths.
#pragma once

#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace jornavo::platform {

enum class FileOp { Read, Write, CreateDir, Delete, Rename, Copy, List };

// The hook sees each file operation of Platform.h before it runs; true makes it fail without
// touching the file system. An empty hook (the default) lets everything through.
using FileFaultHook = std::function<bool(FileOp op, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);

// True when the installed hook fails this operation.
bool InjectedFault(FileOp op, const std::string& path);

// The hook sees each worker thread StartThread is asked for; true refuses it, as a process's
// thread limit would. It may be called from several threads at once.
using ThreadFaultHook = std::function<bool()>;
void SetThreadFaultHook(ThreadFaultHook hook);
bool InjectedThreadFault();

// A worker thread running `fn`. Raises std::system_error when the system (or the hook) cannot
// start one; callers then go on with fewer threads.
template <class Fn>
std::thread StartThread(Fn&& fn) {
  if (InjectedThreadFault()) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "can't start a thread");
  }
  return std::thread(std::forward<Fn>(fn));
}

// Runs `work` on the calling thread and on up to `helpers` threads started for it, and returns
// once every one is through; a thread that cannot start means fewer, never a failure. `work`
// takes its items from a shared counter, so any number of threads does all of them.
void RunWithHelpers(size_t helpers, const std::function<void()>& work);

}  // namespace jornavo::platform

// PlatformFaults -- lets tests make file operations fail, to exercise retries and error paths.
#pragma once

#include <functional>
#include <string>

namespace jornavo::platform {

enum class FileOp { Read, Write, CreateDir, Delete, Rename, Copy, List };

// The hook sees each file operation of Platform.h before it runs; true makes it fail without
// touching the file system. An empty hook (the default) lets everything through.
using FileFaultHook = std::function<bool(FileOp op, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);

// True when the installed hook fails this operation.
bool InjectedFault(FileOp op, const std::string& path);

}  // namespace jornavo::platform

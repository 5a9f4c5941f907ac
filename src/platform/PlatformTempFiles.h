// PlatformTempFiles -- descriptor-level access to the run's own temporary files, for platform/.
#pragma once

#include <string>

namespace jornavo::platform {

// Creates a new file beside `path` under a unique temporary name (returned in `temp`) and
// opens it for writing. Created exclusively and without following a link, so it is never an
// existing file nor one elsewhere. -1 on failure.
int OpenTempFile(const std::string& path, std::string& temp);

// Flushes `fd` to disk and closes it, renames `temp` over `path` and flushes the folder, so a
// power cut leaves either the earlier file or the complete new one under `path`. On failure
// `temp` is removed and `path` is as it was. `fd` is closed either way.
bool CommitTempFile(int fd, const std::string& temp, const std::string& path);

// Writes all of `size` bytes, retrying interrupted and partial writes.
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace jornavo::platform

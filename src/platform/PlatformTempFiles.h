// PlatformTempFiles -- handle-level access to the run's own temporary files, for platform/.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Platform.h"

namespace jornavo::platform {

// "<path>.<16 hex digits>.part": a name no other program and no earlier run uses.
std::string UniqueTempName(const std::string& path);

// Creates a new file beside `path` under a unique temporary name (returned in `temp`) and
// opens it for writing. Created exclusively and without following a link, so it is never an
// existing file nor one elsewhere. kNoFile on failure.
FileHandle OpenTempFile(const std::string& path, std::string& temp);

// Flushes `file` to disk and closes it, then renames `temp` over `path`, so a power cut leaves
// either the earlier file or the complete new one under `path`. On failure `temp` is removed
// and `path` is as it was. `file` is closed either way.
bool CommitTempFile(FileHandle file, const std::string& temp, const std::string& path);

// Closes `file` and removes `temp`: a temporary file given up.
void DiscardTempFile(FileHandle file, const std::string& temp);

void CloseFile(FileHandle file);

// Writes all of `size` bytes, retrying interrupted and partial writes.
bool WriteAll(FileHandle file, const char* data, size_t size);
// Why the last file call of this thread failed; asked right after WriteAll gave false.
EntryError LastWriteProblem();

// Removes a file name without asking the fault hook (a leftover of this program's own).
bool RemoveFileName(const std::string& path);

}  // namespace jornavo::platform

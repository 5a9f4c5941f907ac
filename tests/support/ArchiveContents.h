// ArchiveContents -- an archive's one entry as the program's own reader gives it back, for the
// systems where the outside archive tools are missing.
#pragma once

#include <optional>
#include <string>

#include "util/QuarnTools.h"
#include "verify/UnitArchiveRead.h"

namespace jornavo::test {

// The decrypted bytes of `entry` in the archive `zip`; nothing when it does not open with
// `password` or fails on the way.
inline std::optional<std::string> ArchiveEntryBytes(const std::string& zip,
                                                    const std::string& entry,
                                                    const std::string& password) {
  std::string bytes;
  const TArchiveReadResult result =
      ReadArchiveEntry(ExtractFilePath(zip), ExtractFileName(zip), entry, password,
                       [&bytes](std::string_view piece) {
                         bytes.append(piece);
                         return true;
                       });
  if (result.Problem != TArchiveProblem::None) return std::nullopt;
  return bytes;
}

}  // namespace jornavo::test

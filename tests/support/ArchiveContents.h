// ArchiveContents -- an archive's one entry as 7-Zip unpacks it, or as the program's own reader
// gives it back on the systems where the outside archive tools are missing.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/ShellCommand.h"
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

// The decrypted bytes of the one entry of the archive `zip` as 7-Zip, an independent reader,
// unpacks them into the file `scratch`; where 7-Zip is missing, the bytes of `entry` as the
// program's own reader gives them back. Nothing when the archive does not open.
inline std::optional<std::string> UnpackedEntry(const std::string& zip, const std::string& entry,
                                                const std::string& password,
                                                const std::string& scratch) {
  if (!kPosixTools) return ArchiveEntryBytes(zip, entry, password);
  if (Shell("7zz e -so -p" + Quoted(password) + " " + Quoted(zip) + " > " + Quoted(scratch) +
            " 2>/dev/null") != 0) {
    return std::nullopt;
  }
  std::ifstream in(scratch, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace jornavo::test

// UnitArchiveRead -- opens an export's archive (".dtu") with its password and streams its entry.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace jornavo {

enum class TArchiveProblem {
  None,
  CannotOpen,     // missing, not a ZIP archive, or its directory is damaged
  EntryCount,     // not exactly one entry
  EntryName,      // the entry is not named as expected
  NotEncrypted,   // not encrypted with AES-256
  WrongPassword,  // the password does not open it
  Damaged,        // decryption, decompression or the checksum failed while reading
};

struct TArchiveReadResult {
  TArchiveProblem Problem = TArchiveProblem::None;
  std::string Detail;  // libzip's text or the entry name found, English; never the password
};

// Opens `zipPath` read-only, checks that it holds exactly one entry named `entryName`, encrypted
// with AES-256, and hands its decrypted bytes to `sink` in pieces. `password` is the bytes the
// archive was made with.
TArchiveReadResult ReadArchiveEntry(const std::string& zipPath, const std::string& entryName,
                                    const std::string& password,
                                    const std::function<void(std::string_view)>& sink);

// One line for a finding, translated ("Falsches Kennwort ..."), with the detail where helpful.
std::string ArchiveProblemText(const TArchiveReadResult& result);

}  // namespace jornavo

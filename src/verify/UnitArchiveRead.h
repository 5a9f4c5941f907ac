// UnitArchiveRead -- opens an export's archive (".dtu") with its password and streams its entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace jornavo {

enum class TArchiveProblem {
  None,
  CannotOpen,     // missing, not a ZIP archive, or its directory is damaged
  NotAFile,       // a link, FIFO or device in place of the archive
  EntryCount,     // not exactly one entry
  EntryName,      // the entry is not named as expected
  NotEncrypted,   // not encrypted with AES-256
  WrongPassword,  // the password does not open it
  Damaged,        // decryption, decompression or the checksum failed while reading
  Oversized,      // the entry inflates past the size its header declares
  Undersized,     // the entry ends before the size its header declares
};

struct TArchiveReadResult {
  TArchiveProblem Problem = TArchiveProblem::None;
  std::string Detail;         // libzip's text or the entry name found, English; never the password
  bool Stopped = false;       // the sink asked to stop before the end
  uint64_t DeclaredSize = 0;  // the inflated size the entry's header declares
};

// Opens `archiveName` below `exportDir` read-only (never through a link, never a FIFO), checks
// that it holds exactly one entry named `entryName`, encrypted with AES-256, and hands its
// decrypted, inflated bytes to `sink` in pieces until the end or until `sink` returns false.
// The entry may inflate to no more than its header declares: reading stops at the first byte
// past it. Its integrity is the AES authentication code, the inflated size and, where the entry
// records one, the CRC: an AE-2 entry, as WinZip and 7-Zip write it, stores 0 there instead.
// `password` is the bytes the archive was made with.
TArchiveReadResult ReadArchiveEntry(const std::string& exportDir, const std::string& archiveName,
                                    const std::string& entryName, const std::string& password,
                                    const std::function<bool(std::string_view)>& sink);

// One line for a finding, translated ("Falsches Kennwort ..."), with the detail where helpful.
std::string ArchiveProblemText(const TArchiveReadResult& result);

}  // namespace jornavo

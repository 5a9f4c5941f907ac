// UnitChecksumList -- the export's SHA256SUMS: every file with its SHA-256, as sha256sum -c reads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace jornavo {

inline constexpr const char* ChecksumFileName = "SHA256SUMS";

struct TChecksumEntry {
  std::string Digest;  // 64 lower-case hex digits
  std::string Path;    // relative to the export folder, "/" between folders
};

// The files of an export folder that SHA256SUMS covers, relative and sorted: every file below
// it except SHA256SUMS itself and hidden entries. gobdlog.txt is covered too: a run writes the
// list once more after saving it, so that the fingerprint vouches for the log as well.
// nullopt when a folder cannot be listed.
std::optional<std::vector<std::string>> CoveredFiles(const std::string& exportDir);
// Whether the file at `relative` (a regular file, "/" between folders) is one SHA256SUMS covers.
bool IsCoveredByChecksums(const std::string& relative);

// The text of SHA256SUMS: one "DIGEST  PATH" line per entry (LF), in the given order. A name
// holding a backslash or a line break is escaped as GNU sha256sum does.
std::string ChecksumListText(const std::vector<TChecksumEntry>& entries);
// Reads that text; the numbers of lines that are not of that form go to `badLines`.
std::vector<TChecksumEntry> ParseChecksumList(const std::string& text, std::vector<int>& badLines);

// Writes `exportDir`/SHA256SUMS over CoveredFiles: a file whose relative path is in `digests`
// takes that digest (the RawData copies: the digest of the bytes read for the conversion), any
// other is hashed from disk and added to `digests`, so a later list of the same files hashes
// only what is new. Written whole or not at all; false when a file cannot be read or the list
// cannot be written.
bool WriteExportChecksums(const std::string& exportDir,
                          std::map<std::string, std::string>& digests);

// The same over the given relative paths only.
bool WriteChecksums(const std::string& exportDir, const std::vector<std::string>& files,
                    std::map<std::string, std::string>& digests);
// The export's fingerprint: the SHA-256 (hex) of its SHA256SUMS, which covers every other file;
// nullopt when the list cannot be read.
std::optional<std::string> ExportFingerprint(const std::string& exportDir);

// The native path of a relative one below `exportDir`.
std::string ExportFilePath(const std::string& exportDir, const std::string& relative);

// The relative form of a path below `exportDir` (which ends with the separator).
std::string RelativeExportPath(const std::string& exportDir, const std::string& path);

}  // namespace jornavo

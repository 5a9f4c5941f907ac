// UnitExportEntries -- every entry of an export folder, walked once: what it is, whether it
// belongs to the export, and whether SHA256SUMS holds for it.
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "verify/UnitVerifyFindings.h"

namespace jornavo {

// The entries of the export folder as found, without following a link. nullopt when the folder
// itself cannot be opened.
std::optional<std::vector<platform::HandedEntry>> ExportEntries(const std::string& exportDir);

// A path of SHA256SUMS in the form the walk gives: "./" and empty parts dropped, as sha256sum -c
// reads it. Empty when it is absolute or leaves the folder ("..").
std::string NormalChecksumPath(const std::string& path);

// SHA256SUMS against the export: every line names a regular file (never a link) whose digest
// matches, and every file it should cover is listed. Reads only regular files.
// `notOfThisExport`: files a conversion knows an earlier run left; it reports them itself.
// `digestsRead`, when given, receives the digest of every file hashed, by relative path. Once
// `cancelFlag` is raised no further file is hashed.
void CheckChecksums(const std::string& exportDir, const std::vector<platform::HandedEntry>& entries,
                    const std::set<std::string>& notOfThisExport, TVerifyFindings& findings,
                    std::map<std::string, std::string>* digestsRead = nullptr,
                    const std::atomic<bool>* cancelFlag = nullptr);

// The SHA-256 of a regular file below `exportDir`, read without following a link; nullopt when
// it is none or cannot be read.
std::optional<std::string> ExportFileSha256(const std::string& exportDir,
                                            const std::string& relative);

// Every entry is a regular file that belongs: a table's file (`tableFiles`, relative paths), one
// of the files every export holds, or below RawData. A link, FIFO or device, an empty or
// unreadable folder and any other file (hidden ones too) is a finding.
void CheckEntries(const std::vector<platform::HandedEntry>& entries,
                  const std::set<std::string>& tableFiles,
                  const std::set<std::string>& notOfThisExport, TVerifyFindings& findings);

}  // namespace jornavo

// UnitExportEntries -- every entry of an export folder, walked once: what it is, whether it
// belongs to the export, and whether SHA256SUMS holds for it.
#include "verify/UnitExportEntries.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "app/UnitExportFiles.h"
#include "app/UnitTranslate.h"
#include "platform/PlatformFaults.h"
#include "util/UnitFormat.h"
#include "util/UnitSha256.h"
#include "verify/UnitChecksumList.h"

namespace jornavo {

namespace {

// The largest SHA256SUMS read: a line per file, a few hundred bytes each.
constexpr uint64_t kMaxChecksumListBytes = 4u << 20;
// Files hashed at once: a few, beside the tables being checked.
constexpr unsigned kHashingThreads = 4;

// The files every export may hold beside its tables: the description, its DTD, the readme, the
// extraction program, the check report, the session log, the checksums and the export marker;
// and the lock a run holds while it verifies its own export.
const std::set<std::string>& FixedFiles() {
  static const std::set<std::string> names{
      "index.xml",           DtdFileName,   "readme.txt",     "Xtrovo.exe",
      "pruefprotokoll.html", "gobdlog.txt", ChecksumFileName, platform::FolderLock::LockFileName,
      ExportMarkerFileName};
  return names;
}

std::string KindText(platform::HandedKind kind) {
  switch (kind) {
    case platform::HandedKind::Link:
      return Translate("Ein Verweis (Link); ein Export enthält nur gewöhnliche Dateien");
    case platform::HandedKind::Special:
      return Translate("Keine gewöhnliche Datei (FIFO, Gerät oder Socket)");
    case platform::HandedKind::Folder:
      return Translate("Ein Ordner statt einer Datei");
    case platform::HandedKind::Unreadable:
      return Translate("Lässt sich nicht lesen");
    case platform::HandedKind::Missing:
      return Translate("In SHA256SUMS genannt, aber nicht vorhanden");
    case platform::HandedKind::EmptyFolder:
      return Translate("Ein leerer Ordner");
    case platform::HandedKind::File:
      break;
  }
  return {};
}

std::optional<std::string> DigestOf(const std::string& dir, const std::string& relative,
                                    platform::HandedKind& kind) {
  const auto file = platform::HandedFile::Open(dir, relative, kind);
  if (!file) return std::nullopt;
  TSha256 sha;
  if (!file->ReadChunks([&](std::string_view bytes) {
        sha.Update(bytes);
        return true;
      })) {
    kind = platform::HandedKind::Unreadable;
    return std::nullopt;
  }
  return sha.HexDigest();
}

}  // namespace

std::optional<std::vector<platform::HandedEntry>> ExportEntries(const std::string& exportDir) {
  return platform::WalkHandedFolder(exportDir);
}

std::string NormalChecksumPath(const std::string& path) {
  // A backslash is a separator only where the system makes it one; elsewhere it is a byte of a
  // name (a folder "ECR\002"), which SHA256SUMS holds in its escaped form.
  if (path.empty() || path[0] == '/') return {};
  if (platform::PathDelim == '\\' && path.find('\\') != std::string::npos) return {};
  std::string normal;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part == "..") return {};
    if (!part.empty() && part != ".") normal += (normal.empty() ? "" : "/") + part;
    start = end + 1;
  }
  return normal;
}

std::optional<std::string> ExportFileSha256(const std::string& exportDir,
                                            const std::string& relative) {
  platform::HandedKind kind;
  return DigestOf(exportDir, relative, kind);
}

void CheckChecksums(const std::string& dir, const std::vector<platform::HandedEntry>& entries,
                    const std::set<std::string>& notOfThisExport, TVerifyFindings& findings,
                    std::map<std::string, std::string>* digestsRead,
                    const std::atomic<bool>* cancelFlag) {
  platform::HandedKind kind;
  const auto listFile = platform::HandedFile::Open(dir, ChecksumFileName, kind);
  const auto text = listFile ? listFile->ReadAll(kMaxChecksumListBytes) : std::nullopt;
  if (!text) {
    findings.Add(ChecksumFileName, kind == platform::HandedKind::Missing
                                       ? Translate("SHA256SUMS fehlt")
                                       : Translate("SHA256SUMS lässt sich nicht lesen"));
    return;
  }
  std::vector<int> badLines;
  const std::vector<TChecksumEntry> lines = ParseChecksumList(*text, badLines);
  for (const int line : badLines) {
    findings.Add(ChecksumFileName, Format(Translate("Zeile %d ist keine Prüfsummenzeile"), line));
  }
  // The files listed, in the list's order; each is hashed once, several at a time (the tables
  // and the copies are the larger part of the export), and judged in that order.
  struct THashed {
    const TChecksumEntry* Entry = nullptr;
    std::string Path;  // normalised; empty when it leaves the folder
    bool Skipped = false;
    bool Done = false;
    std::optional<std::string> Digest;
    platform::HandedKind Kind = platform::HandedKind::File;
  };
  std::vector<THashed> files;
  std::set<std::string> listed;
  for (const TChecksumEntry& entry : lines) {
    THashed file{&entry, NormalChecksumPath(entry.Path)};
    if (!file.Path.empty()) {
      listed.insert(file.Path);
      file.Skipped = notOfThisExport.count(file.Path) != 0;
    }
    files.push_back(std::move(file));
  }
  std::atomic<size_t> next{0};
  const auto hash = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      THashed& file = files[i];
      if (file.Path.empty() || file.Skipped) continue;
      if (cancelFlag != nullptr && cancelFlag->load()) return;
      file.Digest = DigestOf(dir, file.Path, file.Kind);
      file.Done = true;
    }
  };
  const unsigned wanted = std::min(kHashingThreads, std::max(1u, platform::CoreCount())) - 1;
  platform::RunWithHelpers(std::min<size_t>(wanted, files.empty() ? 0 : files.size() - 1), hash);
  for (const THashed& file : files) {
    if (file.Path.empty()) {
      findings.Add(
          ChecksumFileName,
          Format(Translate("Der Pfad \"%s\" liegt außerhalb des Exportordners"), file.Entry->Path));
      continue;
    }
    if (file.Skipped) continue;
    if (!file.Done) return;  // the cancel flag stopped the hashing here
    const std::string& path = file.Path;
    if (file.Digest && digestsRead != nullptr) (*digestsRead)[path] = *file.Digest;
    if (!file.Digest) {
      findings.Add(path, KindText(file.Kind));
    } else if (*file.Digest != file.Entry->Digest) {
      findings.Add(path,
                   path.rfind("RawData/", 0) == 0
                       ? Translate("Die Kopie weicht von den gelesenen Quelldaten ab (SHA-256)")
                       : Translate("Die Prüfsumme stimmt nicht (SHA-256)"));
    }
  }
  for (const platform::HandedEntry& entry : entries) {
    if (entry.kind == platform::HandedKind::File && IsCoveredByChecksums(entry.path) &&
        listed.count(entry.path) == 0 && notOfThisExport.count(entry.path) == 0) {
      findings.Add(entry.path, Translate("Nicht in SHA256SUMS erfasst"));
    }
  }
}

void CheckEntries(const std::vector<platform::HandedEntry>& entries,
                  const std::set<std::string>& tableFiles,
                  const std::set<std::string>& notOfThisExport, TVerifyFindings& findings) {
  for (const platform::HandedEntry& entry : entries) {
    if (notOfThisExport.count(entry.path) != 0) continue;
    if (entry.kind != platform::HandedKind::File) {
      findings.Add(entry.path.empty() ? "." : entry.path,
                   entry.kind == platform::HandedKind::Unreadable
                       ? Translate("Der Ordner lässt sich nicht lesen; der Rest wurde geprüft")
                       : KindText(entry.kind));
      continue;
    }
    // A table's CSV that an earlier run wrote is kept beside it as ".bak".
    const bool earlierCsv =
        entry.path.ends_with(".bak") &&
        tableFiles.count(entry.path.substr(0, entry.path.size() - 4) + ".csv") != 0;
    const bool belongs =
        tableFiles.count(entry.path) != 0 || FixedFiles().count(entry.path) != 0 || earlierCsv ||
        (entry.path.rfind("RawData/", 0) == 0 && entry.path.find("/.") == std::string::npos);
    if (!belongs) {
      findings.Add(entry.path,
                   Translate("Gehört nicht zum Export: weder in index.xml noch eine feste Datei"));
    }
  }
}

}  // namespace jornavo

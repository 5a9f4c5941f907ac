// UnitChecksumList -- the export's SHA256SUMS: every file with its SHA-256, as sha256sum -c reads.
#include "verify/UnitChecksumList.h"

#include <algorithm>

#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitSha256.h"

namespace jornavo {

namespace {

// Takes lower-case digits only, so a caller with mixed input folds the case first. The length test
// also refuses an empty string, for which all_of would hold.
bool IsHexDigest(const std::string& s) {
  if (s.size() != 64) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Collects the covered files depth first into `out`, joining relative paths with "/" while
// `folder` stays a native path. One folder that cannot be listed fails the whole walk, because a
// list with gaps would look complete; `out` may then hold a partial result.
bool Walk(const std::string& folder, const std::string& relative, std::vector<std::string>& out) {
  const auto entries = platform::ListDir(folder);
  if (!entries) return false;
  for (const platform::DirEntry& entry : *entries) {
    // A hidden folder is skipped together with everything below it.
    if (entry.hidden) continue;
    const std::string rel = relative.empty() ? entry.name : relative + "/" + entry.name;
    if (entry.isDir) {
      if (!Walk(WithTrailingBackslash(folder) + entry.name, rel, out)) return false;
      continue;
    }
    if (IsCoveredByChecksums(rel)) out.push_back(rel);
  }
  return true;
}

}  // namespace

// Hashes the list and not the files, so a changed export file alters the fingerprint only once the
// list is written anew.
std::optional<std::string> ExportFingerprint(const std::string& exportDir) {
  return Sha256OfFile(WithTrailingBackslash(exportDir) + ChecksumFileName);
}

// Looks at the first byte of each path component: in "RawData/.tmp" the search moves from 0 to 8
// and finds the dot. Only the list at the top of the export is left out; a file of the same name
// in a subfolder is covered.
bool IsCoveredByChecksums(const std::string& relative) {
  if (relative == ChecksumFileName) return false;
  size_t start = 0;
  while (start < relative.size()) {
    if (relative[start] == '.') return false;  // a hidden file or folder
    const size_t slash = relative.find('/', start);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string ExportFilePath(const std::string& exportDir, const std::string& relative) {
  std::string path = relative;
  std::replace(path.begin(), path.end(), '/', platform::PathDelim);
  return WithTrailingBackslash(exportDir) + path;
}

std::optional<std::vector<std::string>> CoveredFiles(const std::string& exportDir) {
  std::vector<std::string> files;
  if (!Walk(exportDir, "", files)) return std::nullopt;
  // The order of a directory listing is not fixed; sorting gives equal contents the same list text
  // and so the same fingerprint.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ChecksumListText(const std::vector<TChecksumEntry>& entries) {
  std::string text;
  for (const TChecksumEntry& e : entries) {
    // Escaping is decided per line: the leading backslash tells the reader to undo it. The name
    // a\b is written as a\\b on a line that starts with a backslash.
    const bool escape = e.Path.find_first_of("\\\n") != std::string::npos;
    if (escape) text += '\\';
    text += e.Digest;
    text += "  ";
    for (const char c : e.Path) {
      if (escape && c == '\\') {
        text += "\\\\";
      } else if (escape && c == '\n') {
        text += "\\n";
      } else {
        text += c;
      }
    }
    text += '\n';
  }
  return text;
}

std::vector<TChecksumEntry> ParseChecksumList(const std::string& text, std::vector<int>& badLines) {
  std::vector<TChecksumEntry> entries;
  size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Blank lines are counted too, so the numbers in `badLines` are real line numbers, starting at
    // 1.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const bool escaped = line[0] == '\\';
    // Once the marker is gone, both kinds of line share fixed positions: the digest at 0 to 63,
    // separators at 64 and 65, the name from 66. The minimum of 67 bytes thus asks for a name of
    // at least one byte.
    if (escaped) line.erase(0, 1);
    // "DIGEST  NAME" (text mode) or "DIGEST *NAME" (binary mode).
    if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*') ||
        !IsHexDigest(LowerCase(line.substr(0, 64)))) {
      badLines.push_back(lineNo);
      continue;
    }
    TChecksumEntry entry{LowerCase(line.substr(0, 64)), {}};
    const std::string name = line.substr(66);
    for (size_t i = 0; i < name.size(); ++i) {
      // Backslash and n give a line break; before any other byte the backslash is dropped and that
      // byte kept. A lone backslash at the end stays as it is.
      if (escaped && name[i] == '\\' && i + 1 < name.size()) {
        entry.Path += name[i + 1] == 'n' ? '\n' : name[i + 1];
        ++i;
      } else {
        entry.Path += name[i];
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool WriteExportChecksums(const std::string& exportDir,
                          std::map<std::string, std::string>& digests) {
  const auto files = CoveredFiles(exportDir);
  return files && WriteChecksums(exportDir, *files, digests);
}

// Gathers all digests before it writes, so a file that cannot be read leaves an existing list
// untouched. Digests computed up to then stay in `digests` and are reused by a later call.
bool WriteChecksums(const std::string& exportDir, const std::vector<std::string>& files,
                    std::map<std::string, std::string>& digests) {
  std::vector<TChecksumEntry> entries;
  for (const std::string& rel : files) {
    const auto found = digests.find(rel);
    if (found != digests.end()) {
      entries.push_back({found->second, rel});
      continue;
    }
    const auto digest = Sha256OfFile(ExportFilePath(exportDir, rel));
    if (!digest) return false;
    digests.emplace(rel, *digest);
    entries.push_back({*digest, rel});
  }
  return platform::WriteWholeFile(WithTrailingBackslash(exportDir) + ChecksumFileName,
                                  ChecksumListText(entries));
}

std::string RelativeExportPath(const std::string& exportDir, const std::string& path) {
  const std::string base = WithTrailingBackslash(exportDir);
  // rfind from position 0 is a prefix test. A path outside the export is reduced to its bare file
  // name.
  std::string rel = path.rfind(base, 0) == 0 ? path.substr(base.size()) : ExtractFileName(path);
  std::replace(rel.begin(), rel.end(), platform::PathDelim, '/');
  return rel;
}

}  // namespace jornavo

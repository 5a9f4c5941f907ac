// UnitJournalSearch -- finds the journal files (EJFILE.SDA) below a folder of an SD card.
#include "run/UnitJournalSearch.h"

#include <algorithm>

#include "platform/Platform.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void SearchFolder(const std::string& folder, std::vector<std::string>& found) {
  const auto entries = platform::ListDir(folder);
  if (!entries) return;  // unreadable folders simply contribute nothing
  const std::string prefix = WithTrailingBackslash(folder);
  for (const platform::DirEntry& entry : *entries) {
    if (entry.hidden) continue;
    if (entry.isDir) {
      // The register's ONLINE folder holds live copies, not journals to export.
      if (!entry.name.empty() && entry.name[0] != '.' && !SameText(entry.name, "ONLINE")) {
        SearchFolder(prefix + entry.name, found);
      }
    } else if (SameText(entry.name, "EJFILE.SDA")) {
      found.push_back(prefix + entry.name);
    }
  }
}

}  // namespace

bool JournalPathLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char ca = LowerAscii(a[i]);
    const char cb = LowerAscii(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<std::string> CollectJournalFiles(const std::string& folder) {
  std::vector<std::string> found;
  SearchFolder(folder, found);
  std::sort(found.begin(), found.end(), JournalPathLess);
  return found;
}

}  // namespace jornavo

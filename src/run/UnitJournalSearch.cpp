// UnitJournalSearch -- finds the journal files (EJFILE.SDA) below a folder of an SD card.
#include "run/UnitJournalSearch.h"

#include <algorithm>
#include <optional>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "run/UnitDataSetIndex.h"
#include "run/UnitLogPath.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct TSearch {
  TJournalSearch Result;
  std::optional<platform::FileIdentity> OutputFolder;  // none when not given or not there
};

void SearchFolder(const std::string& folder, TSearch& search, bool below) {
  if (below && ((search.OutputFolder && platform::IdentityOf(folder) == search.OutputFolder) ||
                IsOwnExport(folder))) {
    search.Result.Exports.push_back(folder);
    return;
  }
  platform::EntryError error = platform::EntryError::None;
  const auto entries = platform::ListDir(folder, &error);
  if (!entries) {
    search.Result.Unreadable.push_back({folder, error, true});
    return;
  }
  const std::string prefix = WithTrailingBackslash(folder);
  for (const platform::DirEntry& entry : *entries) {
    // A link may lead anywhere, also into the export or out of the card: never followed.
    if (entry.hidden || entry.isLink) continue;
    if (entry.error != platform::EntryError::None) {
      // Neither a folder to enter nor a file to read, as far as can be told: said, not dropped.
      search.Result.Unreadable.push_back({prefix + entry.name, entry.error, false});
      continue;
    }
    if (entry.isDir) {
      // The register's ONLINE folder holds live copies, not journals to export.
      if (!SameText(entry.name, "ONLINE")) SearchFolder(prefix + entry.name, search, true);
    } else if (SameText(entry.name, "EJFILE.SDA")) {
      search.Result.Files.push_back(prefix + entry.name);
    }
  }
}

// Every separator sorts as "/", so that Windows orders a card's journals as Linux does: "b/..."
// before "B2/...", where a plain "\\" would sort after the digits.
char SortKey(char c) {
  return platform::IsPathDelim(c) ? '/' : LowerAscii(c);
}

}  // namespace

std::vector<std::string> SkippedEntryMessages(const TJournalSearch& search) {
  std::vector<std::string> messages;
  for (const TJournalSearch::TSkipped& skipped : search.Unreadable) {
    // clang-format off
    std::string text = skipped.IsFolder
        ? Format(Translate("Der Ordner \"%s\" kann nicht gelesen werden und wird übersprungen."), LogPath(skipped.Path))
        : Format(Translate("Der Eintrag \"%s\" kann nicht geprüft werden und wird übersprungen."), LogPath(skipped.Path));
    // clang-format on
    const std::string reason = EntryErrorText(skipped.Why);
    if (!reason.empty()) text += " " + Format(Translate("Grund: %s."), reason);
    messages.push_back(text);
  }
  return messages;
}

bool JournalPathLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char ca = SortKey(a[i]);
    const char cb = SortKey(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

TJournalSearch SearchJournalFiles(const std::string& folder, const std::string& outputFolder) {
  TSearch search;
  if (!outputFolder.empty()) search.OutputFolder = platform::IdentityOf(outputFolder);
  SearchFolder(folder, search, false);
  std::sort(search.Result.Files.begin(), search.Result.Files.end(), JournalPathLess);
  return std::move(search.Result);
}

std::vector<std::string> CollectJournalFiles(const std::string& folder) {
  return SearchJournalFiles(folder).Files;
}

}  // namespace jornavo

// UnitJournalSearch -- finds the journal files (EJFILE.SDA) below a folder of an SD card.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace jornavo {

// What a search found, and what it left out below the folder searched.
struct TJournalSearch {
  std::vector<std::string> Files;  // the journals, as CollectJournalFiles gives them
  // What the search could not look into: a folder that cannot be listed, or an entry whose kind
  // cannot be read. Part of the card may be missing from Files, so a run must say so.
  struct TSkipped {
    std::string Path;
    platform::EntryError Why = platform::EntryError::Other;
    bool IsFolder = true;
  };
  std::vector<TSkipped> Unreadable;
  std::vector<std::string> Exports;  // folders skipped as exports of this program
};

// Searches `folder` depth-first for files named EJFILE.SDA in any letter case. Hidden entries,
// links (to files or folders) and folders named ONLINE (any letter case) are skipped; a folder
// that cannot be read yields nothing. Below `folder`, the folder `outputFolder` (compared
// by identity; empty for none) and every folder marked as an export of this program are
// exports, not searched: their RawData copies are not journals of the card. Files holds full
// paths (folder + separator + name, the name in its own letter case), sorted by path without
// regard to ASCII letter case, as the wizard's list shows them.
TJournalSearch SearchJournalFiles(const std::string& folder,
                                  const std::string& outputFolder = std::string());
std::vector<std::string> CollectJournalFiles(const std::string& folder);

// One translated warning per skipped entry, naming it and the reason, for the run's log.
std::vector<std::string> SkippedEntryMessages(const TJournalSearch& search);

// Orders two paths as the search result does: ASCII letter case ignored, then byte order.
bool JournalPathLess(const std::string& a, const std::string& b);

}  // namespace jornavo

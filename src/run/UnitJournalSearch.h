// UnitJournalSearch -- finds the journal files (EJFILE.SDA) below a folder of an SD card.
#pragma once

#include <string>
#include <vector>

namespace jornavo {

// Searches `folder` depth-first for files named EJFILE.SDA in any letter case. Hidden entries
// and folders named ONLINE (any letter case) are skipped; a folder that cannot be read yields
// nothing. The result holds full paths (folder + separator + name, the name in its own letter
// case), sorted by path without regard to ASCII letter case, as the wizard's list shows them.
std::vector<std::string> CollectJournalFiles(const std::string& folder);

// Orders two paths as the search result does: ASCII letter case ignored, then byte order.
bool JournalPathLess(const std::string& a, const std::string& b);

}  // namespace jornavo

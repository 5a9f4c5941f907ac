// SampleCard -- the small demo SD card under samples/sdcard: two registers, a few receipts each.
#pragma once

#include <string>
#include <vector>

namespace jornavo::test {

struct SampleJournal {
  std::string path;  // relative to the card's root, '/' separated
  std::vector<std::string> records;
};

// The card's journals, made with the journal builder.
std::vector<SampleJournal> SampleCardJournals();

// Writes them below `root` (created when needed).
void WriteSampleCard(const std::string& root);

}  // namespace jornavo::test

// UnitTableDescription -- the <Table> element of index.xml that describes one CSV journal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/UnitGlobals.h"
#include "util/UnitDateTime.h"

namespace jornavo {

// The lines of one table description (XMLList), each with its leading blanks, Windows-1252:
// head, the 30 column blocks in CSV column order, tail -- 239 lines. `aDestFileName` may hold a
// folder (only its file name is written); `aFileIdx` names the table "EJ<idx>"; the validity
// range is written as yyyymmdd (a date of 0 as 18991230). With UseHexItemCodes the column
// Transaktionscode is declared as text, as its CSV values are hex digits (`aHexItemCodes`
// stands for the switch when the description is made for another run's table).
std::vector<std::string> MakeTableDescription(const std::string& aDestFileName, int aFileIdx,
                                              TDateTime aMinDate, TDateTime aMaxDate,
                                              bool aHexItemCodes = UseHexItemCodes);

// The source of a table: its Description names the RawData copy the table was converted from,
// after the journal's own words, so that a verifier can convert that copy again and compare.
// `rawDataPath` is relative to the export ("RawData/..."); nothing changes when it is empty.
void NameTableSource(std::vector<std::string>& xmlList, const std::string& rawDataPath);
// The RawData path a table's Description names (as NameTableSource wrote it, Windows-1252),
// or empty when it names none.
std::string TableSourceOf(const std::string& description);

// An extraction-mode export has no index.xml to name its journals' sources: its marker file
// carries one line per CSV journal instead, "source <csv> <hex|dec> <RawData path>", the item
// code form being the run's. Bytes below 0x20 and '%' of the path are written as %XX, so every
// name fits on its line.
std::string MarkerSourceLine(const std::string& csvName, bool hexItemCodes,
                             const std::string& rawDataPath);
struct TMarkedSource {
  std::string Csv;
  bool HexItemCodes = false;
  std::string RawDataPath;
};
// The source lines of a marker's text; lines of any other form are passed by.
std::vector<TMarkedSource> MarkedSources(std::string_view markerText);

}  // namespace jornavo

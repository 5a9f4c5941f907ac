// UnitTableDescription -- the <Table> element of index.xml that describes one CSV journal.
#pragma once

#include <string>
#include <vector>

#include "util/UnitDateTime.h"

namespace jornavo {

// The lines of one table description (XMLList), each with its leading blanks, Windows-1252:
// head, the 30 column blocks in CSV column order, tail -- 239 lines. `aDestFileName` may hold a
// folder (only its file name is written); `aFileIdx` names the table "EJ<idx>"; the validity
// range is written as yyyymmdd (a date of 0 as 18991230). With UseHexItemCodes the column
// Transaktionscode is declared as text, as its CSV values are hex digits.
std::vector<std::string> MakeTableDescription(const std::string& aDestFileName, int aFileIdx,
                                              TDateTime aMinDate, TDateTime aMaxDate);

}  // namespace jornavo

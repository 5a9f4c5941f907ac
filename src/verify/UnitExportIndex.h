// UnitExportIndex -- reads an export's index.xml with libxml2: well-formed, valid under its DTD,
// and the tables with their declared columns.
#pragma once

#include <string>
#include <vector>

namespace jornavo {

enum class TColumnKind { AlphaNumeric, Numeric, Date };

struct TIndexColumn {
  std::string Name;  // UTF-8, as in index.xml
  TColumnKind Kind = TColumnKind::AlphaNumeric;
  int Accuracy = 0;        // Numeric: digits after the decimal symbol
  std::string DateFormat;  // Date: e.g. "YYYYMMDD"
};

struct TIndexTable {
  std::string Url;                                 // the CSV file name
  std::string Name;                                // e.g. "EJ0"
  std::string Description;                         // UTF-8; names the table's RawData copy
  std::string ValidFrom, ValidTo, ValidityFormat;  // the Validity range as written
  char DecimalSymbol = ',';
  char DigitGroupingSymbol = '\0';
  char TextEncapsulator = '\0';
  char ColumnDelimiter = ';';
  std::string RecordDelimiter = "\r\n";
  std::vector<TIndexColumn> Columns;
};

struct TExportIndex {
  std::vector<TIndexTable> Tables;
};

// Parses `xmlPath` (its DTD is looked up beside it, never over the network) and validates it.
// Each problem (not well-formed, DTD missing, a validity error with its line) is added to
// `problems` as one UTF-8 text; the tables are read even from an invalid document, as far as
// they can be. False when the document could not be parsed at all.
bool ReadExportIndex(const std::string& xmlPath, TExportIndex& index,
                     std::vector<std::string>& problems);

// The tables of an index document held in memory, without DTD validation (for descriptions the
// program makes itself). False when it is not well-formed.
bool ParseIndexText(const std::string& xmlText, TExportIndex& index);

}  // namespace jornavo

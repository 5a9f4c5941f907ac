// UnitExportIndex -- reads an export's index.xml with libxml2: well-formed, valid under its DTD,
// and the tables with their declared columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jornavo {

enum class TColumnKind { AlphaNumeric, Numeric, Date };

struct TIndexColumn {
  std::string Name;  // UTF-8, as in index.xml
  TColumnKind Kind = TColumnKind::AlphaNumeric;
  int Accuracy = 0;        // Numeric: digits after the decimal symbol
  std::string DateFormat;  // Date: e.g. "YYYYMMDD"
  bool operator==(const TIndexColumn&) const = default;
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
  bool operator==(const TIndexTable&) const = default;
};

struct TExportIndex {
  std::vector<TIndexTable> Tables;
};

// The largest index.xml read: one of this program's exports needs a few KB per table.
inline constexpr uint64_t kMaxIndexBytes = 4u << 20;

// Reads `exportDir`/index.xml as a file someone else made: from memory, without loading anything
// it names (no external entity, no DTD but the published one the program carries, no network),
// no link followed. Validates it under the published DTD and checks that its DOCTYPE names that
// DTD, declares nothing of its own, and that the DTD copy beside it is the published one byte
// for byte. Each problem is added to `problems` as one UTF-8 text in the language of the run
// (libxml2's own messages, English, with a translated lead-in); the tables are read even from
// an invalid document, as far as they can be. False when the document could not be parsed.
bool ReadExportIndex(const std::string& exportDir, TExportIndex& index,
                     std::vector<std::string>& problems);

// The tables of an index document held in memory, without DTD validation (for descriptions the
// program makes itself). False when it is not well-formed.
bool ParseIndexText(const std::string& xmlText, TExportIndex& index);

// The archive file of a table: its URL with ".dtu" for the extension (added when it has none).
std::string ArchiveNameOf(const std::string& url);

}  // namespace jornavo

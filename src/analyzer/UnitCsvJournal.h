// UnitCsvJournal -- the rows of the CSV journal: the header row and one row per printable line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace jornavo {

class TReceipt;

// Writes the CSV journal's rows into a byte buffer: ";" between fields, text fields in double
// quotes, "." as decimal point whatever the locale, every row ended by CR LF, Windows-1252 with
// the register's six German letters turned into their Windows-1252 letters.
//
// One writer serves one journal file: it takes the run's register number and reads
// UseHexItemCodes, the time separator and the translated fixed texts once, at construction.
// The caller hands the buffer to the file (platform::OutputFile) whenever it has grown large,
// then clears it; the writer only ever appends.
class TCsvJournalWriter {
 public:
  explicit TCsvJournalWriter(int32_t aECRNumber);
  // Rows in the form another run chose (the verifier re-deriving a table): its item-code form and
  // time separator instead of this run's switch and locale.
  TCsvJournalWriter(int32_t aECRNumber, bool aHexItemCodes, char aTimeSeparator);

  // The header row (extraction mode only; the caller decides): 30 quoted names, each followed
  // by ";", then CR LF.
  void AppendHeaderRow(std::string& out) const;

  // The rows of one receipt, in line order, one per printable line. For a supervisor sign-on or
  // sign-off receipt, Header.ClerkCode is set to each line's supervisor number and stays so on
  // the receipt (the copy detection that follows compares against it). `rowDone`, when given,
  // is called after each row, so a receipt of many lines can be written out as it goes.
  void AppendReceiptRows(TReceipt& rcpt, std::string& out,
                         const std::function<void()>& rowDone = {});

 private:
  void BuildReceiptColumns(const TReceipt& rcpt);

  int32_t FECRNumber;
  bool FHexItemCodes;
  char FTimeSeparator;
  std::string FSignOnText;
  std::string FSignOffText;
  std::string FReceiptColumns;  // columns 1 to 11 with their trailing ";", reused per receipt
};

// The header row without its line end, as AppendHeaderRow writes it.
std::string CsvHeaderRow();
// The same in `language` (UILanguage's values), whatever the active one is.
std::string CsvHeaderRowIn(int language);
// The time separator the rows of this system's locale get (the first one its time format shows).
char CsvTimeSeparator();

}  // namespace jornavo

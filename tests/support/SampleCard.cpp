// SampleCard -- the small demo SD card under samples/sdcard: two registers, a few receipts each.
#include "support/SampleCard.h"

#include "support/JournalBuilder.h"

namespace jornavo::test {

namespace {

// Text ending at position 30, as the register prints its right-hand column.
std::string Row(const std::string& left, const std::string& right) {
  std::string text = left;
  // Pads or cuts the left text to what the right one leaves: "3,00 A" takes 6 places, so "2 x
  // 1,50" is filled to 24. `right` must not exceed 30 bytes. The full width matters because
  // PrintRecord pads on the right and would not align the amount.
  text.resize(30 - right.size(), ' ');
  return text + right;
}

// Receipts are numbered 1 to 6 in time order on one day. Fields not named keep the HeaderFields
// defaults, so year, month and machine are the same throughout, and the clerk is 1 unless given.
std::vector<std::string> TR4200Journal() {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .day = 22, .hour = 7, .minute = 55, .ccno = 1})
      .Line("        KORAX TR-4200")
      .Line("   FISKAL-VERSION V1.05 GER");
  j.Receipt({.mode = 0x40, .day = 22, .hour = 8, .minute = 0, .ccno = 2, .clerk = 9})
      .Line("+++ 09-CHEF");
  // Line-data indices count print lines from 0, shop heading included: index 2 is the "2 x 1,50"
  // line and index 3 the "1 x 4,99" line. Adding a heading line means shifting both. The amounts
  // agree: 3,00 + 4,99 = 7,99, and 10,00 less 7,99 leaves 2,01.
  j.Receipt({.mode = 0, .day = 22, .hour = 9, .minute = 12, .ccno = 3})
      .Line("       BAECKEREI BEISPIEL")
      .Line("     MUELLER #1")
      .Line(Row("2 x 1,50", "3,00 A"), 0x0100)
      .Line(Row("1 x 4,99", "4,99 B"), 0x0201)
      .Line("BROT 500G")
      .Line(Row("ZWISCHENSUMME", "7,99"), 0x0700)
      .Line(Row("BAR", "10,00"), 0x1401)
      .Line(Row("RUECKGELD", "2,01"), 0x0C00)
      .LineData({{.index = 2, .article = false, .code = 1},
                 {.index = 3, .article = true, .code = 4001234567890, .dept = 2}});
  // Index 2 again names the first line after the heading, with the same department code 1 as the
  // 1,50 items in receipt 3, now with a negative amount.
  j.Receipt({.mode = 0x80, .day = 22, .hour = 9, .minute = 40, .ccno = 4})
      .Line("       BAECKEREI BEISPIEL")
      .Line("     MUELLER #1")
      .Line(Row("1 x 1,50", "V-1,50 A"), 0x0100)
      .Line(Row("BAR", "-1,50"), 0x1401)
      .LineData({{.index = 2, .article = false, .code = 1}});
  j.Receipt({.mode = 3, .day = 22, .hour = 18, .minute = 30, .ccno = 5})
      .Line("       BAECKEREI BEISPIEL")
      .Line("     MUELLER #1")
      .Line("        X1-BERICHT")
      .Line(Row("BAR", "8,49"), 0xFFFF)
      .Line(Row("BONS", "2"), 0xFFFF);
  j.Receipt({.mode = 0x40, .day = 22, .hour = 18, .minute = 45, .ccno = 6, .clerk = 9})
      .Line("--- 09-CHEF");
  return j.Records();
}

// Same pattern for a second model, with receipt numbers starting at 101 and the following day, so
// the two journals share neither numbers nor date.
std::vector<std::string> KMC190Journal() {
  JournalBuilder j(mtKMC190);
  j.Receipt({.mode = 9, .day = 23, .hour = 6, .minute = 58, .ccno = 101})
      .Line("        KORAX KM-C190")
      .Line("   VERSION 2.10 GER");
  // 2,40 + 2,20 gives the 4,60 paid in cash, which the report in receipt 103 repeats; change them
  // together. Both line-data entries fit into one 32-byte record, so the header counts 6 print
  // lines, that record and itself: RecData 8.
  j.Receipt({.mode = 0, .day = 23, .hour = 10, .minute = 5, .ccno = 102, .clerk = 2})
      .Line("          KIOSK AM MARKT")
      .Line("     SCHMIDT #2")
      .Line(Row("3 x 0,80", "2,40 A"), 0x0100)
      .Line(Row("1 x 2,20", "2,20 A"), 0x0202)
      .Line("ZEITUNG")
      .Line(Row("BAR", "4,60"), 0x1401)
      .LineData({{.index = 2, .article = false, .code = 3},
                 {.index = 3, .article = true, .code = 4009876543210, .dept = 3}});
  j.Receipt({.mode = 0x83, .day = 23, .hour = 20, .minute = 0, .ccno = 103, .clerk = 2})
      .Line("          KIOSK AM MARKT")
      .Line("     SCHMIDT #2")
      .Line("        Z1-BERICHT")
      .Line(Row("BAR", "4,60"), 0xFFFF);
  return j.Records();
}

}  // namespace

// Built anew on each call from fixed values, so every call gives the same records.
std::vector<SampleJournal> SampleCardJournals() {
  return {
      {"KORAX/EJ/ECR001/EJFILE.SDA", TR4200Journal()},
      {"KORAX/EJ/ECR002/EJFILE.SDA", KMC190Journal()},
  };
}

// WriteJournal makes the folders and replaces existing files. If it raises an error, journals
// written before that stay on disk.
void WriteSampleCard(const std::string& root) {
  for (const SampleJournal& journal : SampleCardJournals()) {
    WriteJournal(root + "/" + journal.path, journal.records);
  }
}

}  // namespace jornavo::test

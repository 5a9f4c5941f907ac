// ReceiptTest -- receipt assembly: lines, sign-on/off, full log, line data, numbering, model.
#include <gtest/gtest.h>

#include <stdexcept>

#include "receipt/UnitReceipt.h"
#include "support/JournalBuilder.h"
#include "support/TestOwner.h"

namespace jornavo {
namespace {

using test::HeaderFields;
using test::HeaderRecord;
using test::LineDataEntry;
using test::PrintRecord;
using test::TestOwner;

// A receipt of `model` fed with `lines` (print records) and `lineData` (line-data records).
struct ReceiptFixture {
  ReceiptFixture(TModelType model, HeaderFields fields, const std::vector<std::string>& lines,
                 const std::vector<std::string>& lineData = {})
      : owner(model) {
    // RecData includes the header record itself, so three print lines and one data record give 1 +
    // 3 + 1 = 5. A value the test has set is kept.
    if (!fields.recData) fields.recData = static_cast<uint16_t>(1 + lines.size() + lineData.size());
    // Filled in only when unset. A test that passes an explicit 0 needs it to stay 0, or its
    // receipt would have a data block after all.
    if (!fields.lineDataCount) fields.lineDataCount = static_cast<uint16_t>(lineData.size());
    receipt = std::make_unique<TReceipt>(&owner, 1, HeaderRecord(model, fields));
    for (const std::string& line : lines)
      receipt->AddPrintImageLine(line, false);
    for (const std::string& record : lineData)
      receipt->AddPrintImageLine(record, true);
  }
  // Takes a list position counted from 0, while LineNumber counts from 1. The position must exist,
  // because LineAt gives null outside the list and the result is dereferenced here.
  TLineBuffer& Line(int i) { return *receipt->LineAt(i); }

  // Declared before the receipt, so it is built first and destroyed last; the receipt is handed
  // its address.
  TestOwner owner;
  std::unique_ptr<TReceipt> receipt;
};

TEST(ReceiptAssembly, SupervisorSignOnAndOff) {
  struct Case {
    const char* text;
    uint16_t recData;
    int expected;
  };
  // The header counts itself, so RecData 2 means a single line; with 3 the same sign-on text gives
  // 0. The line that holds both marks counts as a sign-on.
  const Case cases[] = {
      {"+++ 12-MUELLER", 2, 1}, {"--- 12-MUELLER", 2, 2}, {"+++ --- both", 2, 1},
      {"+++ 12-MUELLER", 3, 0}, {"ordinary", 2, 0},
  };
  for (const Case& c : cases) {
    ReceiptFixture f(mtTR4200, {.recData = c.recData}, {PrintRecord(c.text)});
    EXPECT_EQ(f.receipt->IsSupervisorSignOnOff, c.expected)
        << c.text << " with RecData " << c.recData;
  }
}

TEST(ReceiptAssembly, TransactionLogFull) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string record;
    bool expected;
  };
  // The s suffix keeps the explicit NUL in the string, where a conversion from a plain char
  // pointer would stop at it. The text counts only at the start of the line and with that NUL
  // behind it, while code 0x7071 is enough whatever the text says.
  const Case cases[] = {
      {"VOLL + NUL", PrintRecord("T-LOG VOLL\0"s), true},
      {"FULL + NUL", PrintRecord("T-LOG FULL\0"s), true},
      {"VOLL + blank", PrintRecord("T-LOG VOLL "), false},
      {"VOLL later in the line", PrintRecord(" T-LOG VOLL\0"s), false},
      {"code 0x7071", PrintRecord("anything", 0x7071), true},
  };
  for (const Case& c : cases) {
    ReceiptFixture f(mtTR4200, {}, {PrintRecord("first"), c.record, PrintRecord("after")});
    EXPECT_EQ(f.receipt->TlogFull(), c.expected) << c.name;
  }
}

TEST(ReceiptAssembly, LinesAreNumberedAndLinkedInOrder) {
  ReceiptFixture f(mtTR4200, {},
                   {PrintRecord("one", 0x0100), PrintRecord("two"), PrintRecord("three")});
  ASSERT_EQ(f.receipt->LineCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.Line(i).LineNumber, i + 1);
    EXPECT_EQ(f.Line(i).ID, i + 1);
    EXPECT_EQ(f.Line(i).Parent(), f.receipt.get());
  }
  EXPECT_EQ(f.receipt->LastItem(), &f.Line(2));
  EXPECT_EQ(f.receipt->LineAt(3), nullptr);
  EXPECT_EQ(f.receipt->LineAt(-1), nullptr);
  EXPECT_THROW(f.receipt->AddPrintImageLine("", false), std::runtime_error);
  EXPECT_EQ(f.receipt->LineCount(), 3) << "a failed line is not appended";

  TestOwner owner(mtTR4200);
  TReceipt empty(&owner, 1, HeaderRecord(mtTR4200, {}));
  EXPECT_EQ(empty.LastItem(), nullptr);
  EXPECT_EQ(empty.LastItemNotFFFF(), nullptr);
}

TEST(ReceiptAssembly, LastItemNotFFFFNeverReturnsTheFirstLine) {
  ReceiptFixture f(mtTR4200, {}, {PrintRecord("a"), PrintRecord("b"), PrintRecord("c")});
  // The first line has an ordinary code on purpose: with 0xFFFF on both later lines it is the only
  // candidate, and the answer is still null. Once position 1 gets 0x0200, that line is returned
  // although position 2 still holds 0xFFFF.
  f.Line(0).Itemcode = 0x0100;
  f.Line(1).Itemcode = 0xFFFF;
  f.Line(2).Itemcode = 0xFFFF;
  EXPECT_EQ(f.receipt->LastItemNotFFFF(), nullptr);
  f.Line(1).Itemcode = 0x0200;
  EXPECT_EQ(f.receipt->LastItemNotFFFF(), &f.Line(1));
}

TEST(ReceiptAssembly, ReportCancelledAndFinalizationAreGatedByMode) {
  TestOwner owner(mtTR4200);
  TReceipt report(&owner, 1, HeaderRecord(mtTR4200, {.mode = 3}));
  TReceipt reg(&owner, 1, HeaderRecord(mtTR4200, {.mode = 0}));
  report.SetReportCancelled(true);
  reg.SetReportCancelled(true);
  report.SetFinaliationWritten(true);
  reg.SetFinaliationWritten(true);
  EXPECT_TRUE(report.ReportCancelled());
  EXPECT_FALSE(reg.ReportCancelled());
  EXPECT_TRUE(reg.FinaliationWritten());
  EXPECT_FALSE(report.FinaliationWritten());
}

TEST(ReceiptModel, APrintedModelNameSetsTheModelEverywhere) {
  TestOwner owner;  // model not known yet
  TReceipt r(&owner, 1, HeaderRecord(mtTR4200, {.mode = 9, .ccno = 5}));
  EXPECT_FALSE(r.IsValidHeader);
  r.AddPrintImageLine(PrintRecord("KASSE"), false);
  EXPECT_EQ(r.ModelType(), mtNotSet);
  r.AddPrintImageLine(PrintRecord("  korax tr-4215 km-c190"), false);
  EXPECT_EQ(r.ModelType(), mtTR4215) << "the table order decides, and case does not matter";
  EXPECT_EQ(owner.Model, mtTR4215);
  EXPECT_TRUE(r.IsValidHeader) << "the header is decoded again for the model";
  EXPECT_EQ(r.Header.CCNo, 5);
  EXPECT_FALSE(r.SeqNo().empty());
  // The KASSE line was stored while the model was still unknown, so detection has to analyse the
  // earlier lines as well and not just the one that named the model.
  for (const TLineBuffer& line : r.Items())
    EXPECT_TRUE(line.Analyzed());

  // Decoding again for the model checks the decoding alone, not the mode name.
  TestOwner unknown;
  TReceipt unnamed(&unknown, 1, HeaderRecord(mtTR4200, {.mode = 0x51}));
  unnamed.AddPrintImageLine(PrintRecord("TR-4200"), false);
  EXPECT_EQ(unnamed.ModelType(), mtTR4200);
  EXPECT_TRUE(unnamed.IsValidHeader);

  // Once known, later names change nothing.
  r.AddPrintImageLine(PrintRecord("ZB-F241"), false);
  EXPECT_EQ(r.ModelType(), mtTR4215);

  r.SetModelName("TR-4215 V1.0");
  EXPECT_EQ(r.ModelName(), "TR-4215 V1.0");
  EXPECT_EQ(owner.Name, "TR-4215 V1.0");

  // A receipt takes the analyser's model and name at construction.
  TReceipt next(&owner, 1, HeaderRecord(mtTR4215, {}));
  EXPECT_EQ(next.ModelType(), mtTR4215);
  EXPECT_EQ(next.ModelName(), "TR-4215 V1.0");
}

TEST(ReceiptModel, DetectionTableOrder) {
  struct Case {
    const char* text;
    TModelType model;
  };
  // In the case with two names ZB-F281 comes first in the text, yet mtZBF241 is expected: the
  // order of the table counts, not the position in the line. KM-C520 and KM-C530 share one type,
  // and TR-42XX matches nothing.
  const Case cases[] = {
      {"TR-610", mtTR610},   {"TR-4200", mtTR4200},         {"TR-42XX", mtNotSet},
      {"KM-C190", mtKMC190}, {"ZB-F311/F321", mtZBF311321}, {"ZB-F241", mtZBF241},
      {"ZB-F411", mtZBF411}, {"KM-C520", mtKMC520_530},     {"KM-C530", mtKMC520_530},
      {"ZB-F281", mtZBF281}, {"ZB-F281 ZB-F241", mtZBF241}, {"no model", mtNotSet},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh owner, because detection writes the model into the owner and a known
    // model is not replaced; a shared one would keep the first match, mtTR610, for the rest.
    TestOwner owner;
    TReceipt r(&owner, 1, HeaderRecord(mtTR4200, {}));
    r.AddPrintImageLine(PrintRecord(c.text), false);
    EXPECT_EQ(r.ModelType(), c.model) << c.text;
  }
}

// --- line data ---

// A REG receipt: clerk line, a department line, an article line, then the data block.
struct LineDataFixture : ReceiptFixture {
  // An entry's index is the position in the line list counted from 0, with the clerk line at 0:
  // index 1 is the department line and index 2 the article line. Records in `extra` go behind the
  // generated ones and are counted as line data too, so a test that adds some may have to correct
  // LineDataCount.
  LineDataFixture(TModelType model, const std::vector<LineDataEntry>& entries,
                  HeaderFields fields = {}, std::vector<std::string> extra = {})
      : ReceiptFixture(
            model, fields,
            {PrintRecord("CLERK"), PrintRecord("DEPT 1", 0x0100), PrintRecord("PLU 2", 0x0201)},
            Join(test::LineDataRecords(model, entries), extra)) {
    // Line analysis gives the item lines their codes; set them here so only assembly is tested.
    Line(1).Itemcode = 0x0100;
    Line(2).Itemcode = 0x0201;
  }
  static std::vector<std::string> Join(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST(LineData, EachLayoutGivesCodesAndDepartments) {
  struct Case {
    TModelType model;
    uint64_t article;
    int deptOfDeptLine;  // ZB-F layout: the department line's code is its department
  };
  const Case cases[] = {
      {mtTR4200, 4001234567890, 0},      {mtKMC190, 4001234567890, 0},
      {mtZBF241, 40012345678, 12},       {mtZBF311321, 4001234567890, 12},
      {mtKMC520_530, 4001234567890, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ModelTypeName(c.model));
    LineDataFixture f(c.model, {{.index = 1, .article = false, .code = 12},
                                {.index = 2, .article = true, .code = c.article, .dept = 7}});
    f.receipt->UpdateLineData();
    EXPECT_EQ(f.Line(1).Code, 12);
    EXPECT_EQ(f.Line(1).DeptNo, c.deptOfDeptLine);
    EXPECT_EQ(f.Line(2).Code, static_cast<int64_t>(c.article));
    EXPECT_EQ(f.Line(2).DeptNo, 7);
    EXPECT_FALSE(f.Line(2).SuppressItem);
    EXPECT_TRUE(f.Line(3).SuppressItem) << "the data record is not exported";
  }
}

// Hand-written bytes pin the layouts independently of the builder: if builder and parser shared an
// error, the tests fed by the builder would still pass.
TEST(LineData, DataRecordsWrittenByteByByte) {
  // TR layout: index 1, department code 0x2A as binary; index 2, 13 digits + department 07.
  const std::string tr =
      test::Record::FromHex("0001 2A 0000 0002 0 4001234567890 07 00 " + std::string(32, '0'));
  // ZB-F311/F321 layout: index 2 article with digits 8-20 and department at 21-22.
  const std::string zbf =
      test::Record::FromHex("0002 000 4001234567890 09 00 0001 15 0000 " + std::string(30, '0'));
  ASSERT_EQ(tr.size(), 32u);
  ASSERT_EQ(zbf.size(), 32u);
  EXPECT_EQ(test::LineDataRecords(
                mtTR4200, {{.index = 1, .code = 0x2A},
                           {.index = 2, .article = true, .code = 4001234567890, .dept = 7}})[0],
            tr)
      << "the builder writes the same bytes";

  ReceiptFixture trReceipt(
      mtTR4200, {}, {PrintRecord("C"), PrintRecord("D", 0x100), PrintRecord("P", 0x200)}, {tr});
  trReceipt.Line(1).Itemcode = 0x100;
  trReceipt.Line(2).Itemcode = 0x200;
  trReceipt.receipt->UpdateLineData();
  EXPECT_EQ(trReceipt.Line(1).Code, 0x2A);
  EXPECT_EQ(trReceipt.Line(2).Code, 4001234567890);
  EXPECT_EQ(trReceipt.Line(2).DeptNo, 7);

  ReceiptFixture zbfReceipt(
      mtZBF311321, {}, {PrintRecord("C"), PrintRecord("D", 0x100), PrintRecord("P", 0x200)}, {zbf});
  zbfReceipt.Line(1).Itemcode = 0x100;
  zbfReceipt.Line(2).Itemcode = 0x200;
  zbfReceipt.receipt->UpdateLineData();
  EXPECT_EQ(zbfReceipt.Line(2).Code, 4001234567890);
  EXPECT_EQ(zbfReceipt.Line(2).DeptNo, 9);
  // The byte 0x15 is read as the decimal digits 15 in this layout, not as binary 21, and it fills
  // both Code and DeptNo. In the TR record above, 0x2A is binary and gives 42.
  EXPECT_EQ(zbfReceipt.Line(1).Code, 15);
  EXPECT_EQ(zbfReceipt.Line(1).DeptNo, 15);
}

TEST(LineData, ErrorClearMarkerEndsTheBlockOneLineEarlier) {
  const std::string marker = PrintRecord("FEHLER L\x99SCHEN");
  // Two data records (an entry list longer than one record), then the marker line.
  std::vector<LineDataEntry> entries;
  // A TR article entry takes 10 bytes (2 index, 7 code, 1 department) and a department entry 5.
  // Three articles fill bytes 0 to 29, so the fourth entry occupies bytes 30 to 34 and crosses the
  // 32-byte record boundary.
  for (int i = 0; i < 3; ++i)
    entries.push_back({.index = 2, .article = true, .code = 111, .dept = 1});
  entries.push_back({.index = 1, .article = false, .code = 5});
  LineDataFixture f(mtTR4200, entries, {}, {marker});
  ASSERT_EQ(f.receipt->LineCount(), 6);
  // The fixture counted the marker as line data and set 3, but the block has 2 records. Counted
  // back from the end of the six lines they would be positions 4 and 5; the marker at 5 moves the
  // block to 3 and 4.
  f.receipt->Header.LineDataCount = 2;
  f.receipt->UpdateLineData();
  EXPECT_TRUE(f.Line(3).SuppressItem);
  EXPECT_TRUE(f.Line(4).SuppressItem);
  EXPECT_FALSE(f.Line(5).SuppressItem) << "the marker line is not part of the block";
  EXPECT_FALSE(f.Line(2).SuppressItem);
  EXPECT_EQ(f.Line(2).Code, 111);
  EXPECT_EQ(f.Line(1).Code, 5) << "the entry that straddles two records is read whole";
}

TEST(LineData, NothingHappensForCopiesReportsOrWithoutBlock) {
  const std::vector<LineDataEntry> entries = {{.index = 1, .code = 5}};
  LineDataFixture copy(mtTR4200, entries);
  copy.receipt->IsCopy = true;
  LineDataFixture report(mtTR4200, entries, {.mode = 3});
  LineDataFixture none(mtTR4200, entries, {.lineDataCount = 0});
  // Each receipt has one reason to be left alone: the copy mark, mode 3, or a LineDataCount of 0.
  // The data record at position 3 then stays an ordinary line.
  for (LineDataFixture* f : {&copy, &report, &none}) {
    f->receipt->UpdateLineData();
    EXPECT_EQ(f->Line(1).Code, 0);
    EXPECT_FALSE(f->Line(3).SuppressItem);
  }
}

TEST(LineData, QuietStopsKeepWhatWasApplied) {
  // First index 0: no line changes, but the block stays suppressed.
  LineDataFixture zero(mtTR4200, {{.index = 0, .code = 5}, {.index = 1, .code = 6}});
  zero.receipt->UpdateLineData();
  // Index 0 ends the parse at once, so the following entry for index 1 with code 6 is not applied
  // either.
  EXPECT_EQ(zero.Line(1).Code, 0);
  EXPECT_TRUE(zero.Line(3).SuppressItem);

  // An index beyond the lines ends the parse after the entries before it.
  LineDataFixture beyond(mtTR4200, {{.index = 1, .code = 5},
                                    {.index = 40, .code = 6},
                                    {.index = 2, .article = true, .code = 9, .dept = 1}});
  beyond.receipt->UpdateLineData();
  EXPECT_EQ(beyond.Line(1).Code, 5);
  EXPECT_EQ(beyond.Line(2).Code, 0);

  // A block of blanks is no data.
  ReceiptFixture blanks(mtTR4200, {}, {PrintRecord("C"), PrintRecord("D", 0x100)},
                        {std::string(32, ' ')});
  EXPECT_NO_THROW(blanks.receipt->UpdateLineData());
  EXPECT_TRUE(blanks.Line(2).SuppressItem);
}

TEST(LineData, ErrorsForAShortLineListOrABadDigit) {
  // The header claims five data records while the list holds one line, so the block would have to
  // begin before the first line.
  ReceiptFixture shortList(mtTR4200, {.lineDataCount = 5}, {PrintRecord("C")});
  EXPECT_THROW(shortList.receipt->UpdateLineData(), std::runtime_error);

  // Department digits "0A" in an article entry.
  std::string bad =
      test::LineDataRecords(mtTR4200, {{.index = 2, .article = true, .code = 9, .dept = 1}})[0];
  // Byte 9 is the department of the first TR entry, behind 2 index bytes and 7 code bytes. The low
  // half of 0x0A is no decimal digit, so the parse throws instead of storing a wrong department.
  bad[9] = static_cast<char>(0x0A);
  ReceiptFixture badDigit(
      mtTR4200, {}, {PrintRecord("C"), PrintRecord("D", 0x100), PrintRecord("P", 0x200)}, {bad});
  badDigit.Line(2).Itemcode = 0x200;
  EXPECT_THROW(badDigit.receipt->UpdateLineData(), std::runtime_error);
}

TEST(ReNumberLines, PrintableLinesCountWithoutGaps) {
  ReceiptFixture f(mtTR4200, {},
                   {PrintRecord("HEAD"), PrintRecord("CLERK"), PrintRecord("ITEM"),
                    PrintRecord("SUPPRESSED"), PrintRecord(""), PrintRecord("TOTAL")});
  // Positions 2, 4 and 5 are printable and become 1, 2 and 3. Positions 0, 1 and 3 keep their
  // construction numbers 1, 2 and 4, so a number can occur twice in the list afterwards.
  const int codes[] = {0, 0xFFFF, 0x0100, 0x0100, 0xFFFF, 0x1401};
  for (int i = 0; i < 6; ++i) {
    f.Line(i).Itemcode = codes[i];
    // Both 0xFFFF lines must be blank, so that only their construction numbers, 2 and 5, make one
    // unprintable and the other printable.
    f.Line(i).ItemName.clear();
  }
  f.Line(3).SuppressItem = true;
  f.receipt->ReNumberLines();
  // Line 1 (code 0) and line 2 (no code, blank, number 2) are not printable in REG mode.
  EXPECT_EQ(f.Line(0).LineNumber, 1);
  EXPECT_EQ(f.Line(1).LineNumber, 2);
  EXPECT_EQ(f.Line(2).LineNumber, 1);
  EXPECT_EQ(f.Line(3).LineNumber, 4) << "a suppressed line keeps its construction number";
  EXPECT_EQ(f.Line(4).LineNumber, 2);
  EXPECT_EQ(f.Line(5).LineNumber, 3);
  // Renumbering does not change which lines are printable.
  EXPECT_TRUE(f.Line(4).IsPrintable()) << "no-code line 5 stays printable with its new number 2";
  EXPECT_FALSE(f.Line(1).IsPrintable());
}

}  // namespace
}  // namespace jornavo

// FileAnalyzerWalkTest -- cutting the records into receipts, the end check, errors and summary.
#include <gtest/gtest.h>

#include "analyzer/AnalyzerFixture.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

// What the walk handed over for one receipt.
struct Handed {
  std::string header;
  uint16_t recData = 0;
  int lines = 0;
  std::vector<bool> analysed;  // per line: analysed (false for line-data records)
  std::string warning;
  bool isCopy = false;
};

class Walk : public AnalyzerTest {
 protected:
  // Runs the analyser on `records` with a consumer that records each receipt.
  int Run(const std::vector<std::string>& records) {
    Analyzer = std::make_unique<TFileAnalyzer>(Journal(records), 0, Params());
    Analyzer->SetReceiptConsumer([this](std::unique_ptr<TReceipt> r, TReceiptSummary& s) {
      Handed h{r->HeaderLine(), r->Header.RecData, r->LineCount(), {}, r->FwarningMsg, s.IsCopy};
      for (const auto& line : r->Items())
        h.analysed.push_back(line.Analyzed());
      Got.push_back(h);
    });
    return Analyzer->Execute();
  }

  std::unique_ptr<TFileAnalyzer> Analyzer;
  std::vector<Handed> Got;
};

TEST_F(Walk, CountsCutTheRecordsIntoReceipts) {
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2, .recData = 1});  // the next header follows at once
  j.Receipt({.mode = 0, .ccno = 3}).Line("L1").Line("L2");
  const auto records = j.Records();
  ASSERT_EQ(Run(records), 0);
  ASSERT_EQ(Got.size(), 3u);
  EXPECT_EQ(Got[1].header, records[2]);
  EXPECT_EQ(Got[1].lines, 0);
  EXPECT_EQ(Got[2].header, records[3]);
  EXPECT_EQ(Got[2].lines, 2);
  EXPECT_EQ(Analyzer->ReceiptCount(), 3u);
  EXPECT_FALSE(Analyzer->FatalError());
}

// A header counts itself, so a count of 0 is read as 1, in the end check too.
TEST_F(Walk, CountZeroIsTheHeaderAlone) {
  for (bool lineAfter : {false, true}) {
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0, .ccno = 2, .recData = 0});
    if (lineAfter) j.Line("L");  // c + 1 is no header: the search goes on to the next one
    j.Receipt({.mode = 9, .ccno = 3}).Line("TR-4200");
    Got.clear();
    ASSERT_EQ(Run(j.Records()), 0) << lineAfter;
    ASSERT_EQ(Got.size(), 3u) << lineAfter;
    EXPECT_EQ(Got[1].recData, lineAfter ? 2 : 1) << lineAfter;
    EXPECT_EQ(Got[1].lines, lineAfter ? 1 : 0) << lineAfter;
    EXPECT_EQ(Got[1].warning,
              lineAfter ? Utf8ToCp1252("Bon #2 23.03.2021 10:30 wurde abgebrochen (0 Datensätze "
                                       "angekündigt, 2 vorhanden bis Bon #3)")
                        : "")
        << lineAfter;
    EXPECT_EQ(Got[2].lines, 1) << lineAfter;
  }
}

TEST_F(Walk, CancelledReceiptIsCutAtTheNextVersionHeader) {
  JournalBuilder j = Tr4200Journal();
  // The count (20) points past the end; a mode-9 header stands three records on.
  j.Receipt({.mode = 0, .day = 24, .hour = 9, .minute = 5, .ccno = 57, .recData = 20})
      .Line("L1")
      .Line("L2");
  j.Receipt({.mode = 9, .ccno = 58}).Line("TR-4200");
  ASSERT_EQ(Run(j.Records()), 0);
  ASSERT_EQ(Got.size(), 3u);
  EXPECT_EQ(Got[1].recData, 3);
  EXPECT_EQ(Got[1].lines, 2);
  EXPECT_EQ(Got[1].warning, Utf8ToCp1252("Bon #57 24.03.2021 09:05 wurde abgebrochen (20 "
                                         "Datensätze angekündigt, 3 vorhanden bis Bon #58)"));
  EXPECT_EQ(Got[2].lines, 1);
}

// A receipt whose count leads nowhere ends at the next header of the journal that continues its
// number and date: valid headers in sequence are receipts of their own. Headers out of sequence
// are passed over, and the next mode-11 header ends the receipt, as the register's own rule has
// it.
TEST_F(Walk, IncompleteReceiptEndsAtTheNextHeaderInSequence) {
  for (bool inSequence : {true, false}) {
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0, .ccno = 7, .recData = 45});  // index 2; c + 45 is a print record
    for (int k = 1; k < 40; ++k) {
      if (k % 10 == 0) {
        const uint32_t ccno = inSequence ? 7u + static_cast<uint32_t>(k / 10) : 100u + k;
        j.Raw(HeaderRecord(mtTR4200, {.mode = 0, .ccno = ccno, .recData = 1}));
      } else {
        j.Line("L");
      }
    }
    j.Receipt({.mode = 11, .ccno = inSequence ? 11u : 8u}).Line("L").Line("L").Line("L");
    Got.clear();
    ASSERT_EQ(Run(j.Records()), 0) << inSequence;
    if (inSequence) {
      ASSERT_EQ(Got.size(), 6u);
      EXPECT_EQ(Got[1].recData, 10);
      EXPECT_EQ(Got[1].lines, 9);
      EXPECT_EQ(Got[1].warning,
                Utf8ToCp1252("Bon #7 23.03.2021 10:30 wurde abgebrochen (45 Datensätze "
                             "angekündigt, 10 vorhanden bis Bon #8)"));
      // Each header in between takes the print records up to the next one.
      EXPECT_EQ(Got[2].lines, 9);
      EXPECT_EQ(Got[4].lines, 9);
      EXPECT_EQ(Got[5].lines, 3);
    } else {
      ASSERT_EQ(Got.size(), 3u);
      EXPECT_EQ(Got[1].recData, 40);
      EXPECT_EQ(Got[1].lines, 39);
      EXPECT_EQ(Got[1].warning, Utf8ToCp1252("Bon #7 23.03.2021 10:30 unvollständig (45 "
                                             "Datensätze angekündigt, 40 vorhanden bis Bon #8)"));
    }
  }
}

// A receipt holds no more than its 16-bit count can announce; with no header within reach it is
// cut at the limit and the walk skips to the next header.
TEST_F(Walk, SearchedCountBeyondSixteenBitsIsCutAtTheLimit) {
  constexpr int kLines = 70000;  // the next version header stands more than 65535 records on
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2, .recData = 3});  // c + 3 is a print record
  for (int k = 0; k < kLines; ++k)
    j.Line("L");
  j.Receipt({.mode = 9, .ccno = 3}).Line("TR-4200");
  ASSERT_EQ(Run(j.Records()), 0);
  ASSERT_EQ(Got.size(), 3u);
  EXPECT_EQ(Got[1].recData, 65535);
  EXPECT_EQ(Got[1].lines, 65534);
  EXPECT_EQ(Got[1].warning,
            Utf8ToCp1252("Bon #2 23.03.2021 10:30 hat mehr als 65535 Datensätze (70001) und wurde "
                         "nach 65535 abgeschnitten; 4466 Datensätze bis zum nächsten Bon "
                         "ausgelassen"));
  EXPECT_EQ(Got[2].lines, 1);
}

TEST_F(Walk, Mode11WithoutDateTakesItsCountFromTheHighByte) {
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 11, .year = 0, .month = 0, .day = 0, .ccno = 3, .recData = 0x0500});
  j.Line("L1").Line("L2").Line("L3").Line("L4");
  j.Receipt({.mode = 0, .ccno = 4}).Line("L");
  ASSERT_EQ(Run(j.Records()), 0);
  ASSERT_EQ(Got.size(), 3u);
  EXPECT_EQ(Got[1].recData, 5);
  EXPECT_EQ(Got[1].lines, 4);
  EXPECT_EQ(Got[1].warning, "");
}

TEST_F(Walk, CountPastTheEndTakesTheRecordsThatAreThere) {
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2, .recData = 30}).Line("L1").Line("L2");
  ASSERT_EQ(Run(j.Records()), 0);
  ASSERT_EQ(Got.size(), 2u);
  EXPECT_EQ(Got[1].lines, 2);
  // No error; the receipt is reported cut (the completeness report logs it with the output).
  EXPECT_EQ(Got[1].warning,
            "Bon #2 23.03.2021 10:30 abgeschnitten: 3 von 30 Datens\xE4tzen vorhanden");
  EXPECT_EQ(Log->WarningCount() + Log->ErrorCount(), 0);
}

// A receipt that the end of the file cuts short says so: its number and the two counts.
TEST_F(Walk, ReceiptCutByTheEndOfTheFileIsReported) {
  struct Case {
    const char* name;
    uint16_t lineDataCount;
    int recordsCut;  // from the end of the receipt
    std::string warning;
  };
  const Case cases[] = {
      {"in the line-data block", 2, 1,
       "Bon #57 24.03.2021 09:05 abgeschnitten: 6 von 7 Datens\xE4tzen vorhanden"},
      {"before the line-data block", 2, 2,
       "Bon #57 24.03.2021 09:05 abgeschnitten: 5 von 7 Datens\xE4tzen vorhanden"},
      {"in the printed lines", 0, 3,
       "Bon #57 24.03.2021 09:05 abgeschnitten: 4 von 7 Datens\xE4tzen vorhanden"},
      {"whole", 2, 0, ""},
  };
  for (const Case& c : cases) {
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0,
               .day = 24,
               .hour = 9,
               .minute = 5,
               .ccno = 57,
               .lineDataCount = c.lineDataCount})
        .Line("KORAX")
        .Line("     MUELLER")
        .Line("BROT                     1,50", 0x0200)
        .Line("BAR                      1,50", 0x1201);
    if (c.lineDataCount > 0) {
      j.LineData({{.index = 2, .article = true, .code = 4001234567890, .dept = 7}})
          .LineData({{.index = 3, .code = 1}});
    } else {
      j.Line("DANKE").Line("AUF WIEDERSEHEN");
    }
    auto records = j.Records();
    ASSERT_EQ(records.size(), 2u + 7u) << c.name;
    records.resize(records.size() - static_cast<size_t>(c.recordsCut));
    Got.clear();
    ASSERT_EQ(Run(records), 0) << c.name;
    ASSERT_EQ(Got.size(), 2u) << c.name;
    EXPECT_EQ(Got[1].warning, c.warning) << c.name;
    EXPECT_EQ(Got[1].lines, 6 - c.recordsCut) << c.name << ": the records there are kept";
    EXPECT_EQ(Got[1].recData, 7) << c.name;
  }
}

// A header a few bytes short is read from the bytes it has; an empty record is no header.
TEST_F(Walk, ShortHeaderIsDecodedAnEmptyOneIsInvalid) {
  for (size_t bytes : {31u, 30u, 0u}) {
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0, .ccno = 2}).Line("KORAX").Line("     MUELLER").Line("L3").Line("L4");
    j.RawReceipt(HeaderRecord(mtTR4200, {.mode = 0, .ccno = 3, .recData = 3}).substr(0, bytes))
        .Line("KORAX")
        .Line("     MUELLER");
    j.Receipt({.mode = 0, .ccno = 4}).Line("KORAX");
    const auto records = j.Records();
    ASSERT_EQ(records[7].size(), bytes);
    Got.clear();
    if (bytes == 0) {
      // The empty record and the print records after it are skipped; the next receipt is read.
      EXPECT_EQ(Run(records), 0);
      EXPECT_TRUE(Analyzer->Damaged());
      ASSERT_EQ(Got.size(), 3u);
      EXPECT_EQ(Got[2].header, records[10]);
      EXPECT_EQ(Analyzer->DamagedSpans().at(0).First, 7u);
      EXPECT_EQ(Analyzer->DamagedSpans().at(0).Last, 9u);
      continue;
    }
    ASSERT_EQ(Run(records), 0) << bytes;
    ASSERT_EQ(Got.size(), 4u) << bytes;
    EXPECT_EQ(Got[2].header, records[7]) << bytes;
    EXPECT_EQ(Got[2].lines, 2) << bytes;
    EXPECT_EQ(Got[3].lines, 1) << bytes;
    EXPECT_EQ(Log->ErrorCount(), 0) << bytes;
  }
}

// Line data that do not fit the receipt's lines cost that receipt: its records are skipped as
// damaged, the receipts around it are written.
TEST_F(Walk, LineDataThatDoNotFitCostOnlyTheirReceipt) {
  for (bool last : {false, true}) {
    JournalBuilder j = Tr4200Journal();
    // Five line-data records announced, two lines there: the line data cannot be applied.
    j.Receipt({.mode = 0, .ccno = 2, .lineDataCount = 5}).Line("L1").Line("L2");
    if (!last) j.Receipt({.mode = 0, .ccno = 3}).Line("L");
    Got.clear();
    ASSERT_EQ(Run(j.Records()), 0) << last;
    EXPECT_TRUE(Analyzer->Damaged()) << last;
    ASSERT_EQ(Got.size(), last ? 1u : 2u) << last;
    EXPECT_EQ(Analyzer->Account().Damaged, 3u) << last;
    EXPECT_TRUE(HasEntry(Utf8ToCp1252(
        "Bon #2 23.03.2021 10:30: Zeilendaten unvollständig: 5 Datensätze angekündigt, 2 "
        "vorhanden; Datensätze 2 bis 4 (Byte 68 bis 169) übersprungen")))
        << last << "\n"
        << Log->Text();
  }
}

TEST_F(Walk, LineDataAreTheLastRecordsShiftedByAnErrorClearTwoOn) {
  for (bool marker : {false, true}) {
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0, .ccno = 2, .lineDataCount = 2})
        .Line("L1")
        .Line("L2")
        .Line("L3")
        .Line(marker ? "FEHLER L\x99SCHEN" : "L4");
    j.Receipt({.mode = 0, .ccno = 3}).Line("L");
    Got.clear();
    ASSERT_EQ(Run(j.Records()), 0) << marker;
    ASSERT_EQ(Got.size(), 3u);
    // r = 4, 3, 2, 1 for the four records; LineDataCount 2.
    const std::vector<bool> plain = {true, true, false, false};
    const std::vector<bool> shifted = {true, false, false, false};
    EXPECT_EQ(Got[1].analysed, marker ? shifted : plain) << marker;
  }
}

// What the export takes of one line.
struct LineSeen {
  bool analysed = false;
  bool printable = false;
  int32_t itemcode = 0;
  std::string codeName;
  int64_t code = 0;
  int32_t deptNo = 0;
  double amount = 0;
};

LineSeen Seen(const TLineBuffer& l) {
  return {l.Analyzed(), l.IsPrintable(), l.Itemcode, l.CodeName, l.Code, l.DeptNo, l.Amount};
}

// The walk leaves unanalysed exactly the records that UpdateLineData takes as the block (and the
// error-clear line after it), whatever the LineDataCount: no printed line is lost and no
// line-data record is read as text.
TEST_F(Walk, ErrorClearLineAndTheBlockAgreeForEveryLineDataCount) {
  const std::string kErrorClear = "FEHLER L\x99SCHEN";
  // One article entry for line index 2 (the PLU line); the rest of the block is 0xFF, which
  // ends the chain.
  std::string entry = LineDataRecords(
      mtTR4200, {{.index = 2, .article = true, .code = 4001234567890, .dept = 7}})[0];
  entry.replace(11, 21, 21, '\xFF');
  const std::string filler(32, '\xFF');

  for (int n = 1; n <= 3; ++n) {
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0, .ccno = 2, .lineDataCount = static_cast<uint16_t>(n)})
        .Line("KORAX")
        .Line("     MUELLER")
        .Line("BROT                     1,50", 0x0200);
    j.Raw(entry);
    for (int k = 1; k < n; ++k)
      j.Raw(filler);
    j.Line(kErrorClear);
    j.Receipt({.mode = 0, .ccno = 3}).Line("KORAX");
    std::vector<LineSeen> plu;
    std::vector<bool> analysed;
    Analyzer = std::make_unique<TFileAnalyzer>(Journal(j.Records()), 0, Params());
    Analyzer->SetReceiptConsumer([&](std::unique_ptr<TReceipt> r, TReceiptSummary&) {
      if (r->Header.CCNo != 2) return;
      for (const auto& line : r->Items())
        analysed.push_back(line.Analyzed());
      plu.push_back(Seen(r->Items()[2]));
    });
    ASSERT_EQ(Analyzer->Execute(), 0) << n;
    ASSERT_EQ(plu.size(), 1u) << n;
    std::vector<bool> expected = {true, true, true};
    expected.resize(static_cast<size_t>(3 + n + 1), false);  // the block and the error-clear line
    EXPECT_EQ(analysed, expected) << "LineDataCount " << n;
    EXPECT_EQ(plu[0].codeName, "") << "LineDataCount " << n << ": no line data read as text";
    EXPECT_EQ(plu[0].code, 4001234567890) << "LineDataCount " << n;
    EXPECT_EQ(plu[0].deptNo, 7) << "LineDataCount " << n;
    EXPECT_DOUBLE_EQ(plu[0].amount, 1.5) << "LineDataCount " << n;
    EXPECT_TRUE(plu[0].printable) << "LineDataCount " << n;
  }

  // Without a block, an error-clear line at the start of the next receipt takes no record of
  // this one: its total stays a printed line.
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2, .lineDataCount = 0})
      .Line("KORAX")
      .Line("     MUELLER")
      .Line("BROT                     1,50", 0x0200)
      .Line("BAR                      1,50", 0x1201);
  j.Receipt({.mode = 0, .ccno = 3}).Line(kErrorClear).Line("KORAX");
  std::vector<LineSeen> total;
  Analyzer = std::make_unique<TFileAnalyzer>(Journal(j.Records()), 0, Params());
  Analyzer->SetReceiptConsumer([&](std::unique_ptr<TReceipt> r, TReceiptSummary&) {
    if (r->Header.CCNo == 2) total.push_back(Seen(r->Items().back()));
  });
  ASSERT_EQ(Analyzer->Execute(), 0);
  ASSERT_EQ(total.size(), 1u);
  EXPECT_TRUE(total[0].analysed);
  EXPECT_EQ(total[0].itemcode, 0x1201);
  EXPECT_DOUBLE_EQ(total[0].amount, 1.5);
  EXPECT_TRUE(total[0].printable);
}

TEST_F(Walk, CopyMarkerTitlesAtTheModelsOffset) {
  const std::string kmc[] = {"\x2A\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x2A",
                             "\x2A\xFF\x43\xFF\x4F\xFF\x50\xFF\x59\x2A",
                             "\x2A\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x2A",
                             "\x2A\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x2A",
                             "\x2A\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x2A"};
  const std::string zbf[] = {"\x2A\x20\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x20\x2A",
                             "\x2A\x20\xFF\x43\xFF\x4F\xFF\x50\xFF\x59\x20\x2A",
                             "\x2A\x20\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x20\x2A",
                             "\x2A\x20\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x20\x2A",
                             "\x2A\x20\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x20\x2A"};
  struct Case {
    std::string name;
    TModelType model;
    const char* modelText;
    std::string title;
    int offset;  // the title's record, counted from the header
    bool copy;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 5; ++i) {
    cases.push_back(
        {"KM-C520 title " + std::to_string(i), mtKMC520_530, "KM-C520", " \x01" + kmc[i], 3, true});
    cases.push_back({"ZB-F241 title " + std::to_string(i), mtZBF241, "ZB-F241", zbf[i], 2, true});
  }
  cases.push_back({"KM-C520 title at +2", mtKMC520_530, "KM-C520", kmc[0], 2, false});
  cases.push_back({"ZB-F241 title at +3", mtZBF241, "ZB-F241", zbf[0], 3, false});
  cases.push_back({"TR-4200 never", mtTR4200, "TR-4200", zbf[0], 2, false});
  cases.push_back({"text before the title", mtKMC520_530, "KM-C520", "x" + kmc[0], 3, false});

  for (const auto& c : cases) {
    ZBFEdition = IsZBFFamily(c.model);
    JournalBuilder j(c.model);
    j.Receipt({.mode = 9, .ccno = 1}).Line(c.modelText);
    j.Receipt({.mode = 0, .ccno = 2});
    for (int k = 1; k <= 4; ++k)
      j.Line(k == c.offset ? c.title : "L");
    Got.clear();
    ASSERT_EQ(Run(j.Records()), 0) << c.name;
    ASSERT_EQ(Got.size(), 2u) << c.name;
    EXPECT_EQ(Got[1].isCopy, c.copy) << c.name;
    EXPECT_FALSE(Got[0].isCopy) << c.name;
  }
}

TEST_F(Walk, SummaryWithDateRangeCountsAndModelName) {
  JournalBuilder j = Tr4200Journal();  // 23.03.2021, model name "TR-4200 V1.0!"
  j.Receipt({.mode = 0, .year = 0, .month = 0, .day = 0, .ccno = 2});  // a reset
  j.Receipt({.mode = 0, .day = 25, .ccno = 3}).Line("L");
  j.Receipt({.mode = 3, .day = 24, .ccno = 4}).Line("L");  // a report
  ASSERT_EQ(Run(j.Records()), 0);
  EXPECT_EQ(Analyzer->Mindate(), EncodeDate(2021, 3, 23));
  EXPECT_EQ(Analyzer->MaxDate(), EncodeDate(2021, 3, 25));
  EXPECT_EQ(Analyzer->RegRcpts(), 2);  // the reset is a mode-0 receipt too
  const auto tail = EntriesFrom("Kassenmodell: TR-4200 V1.0");
  ASSERT_GE(tail.size(), 4u);
  EXPECT_EQ(tail[1], "Datumsbereich: 23.03.2021 - 25.03.2021");
  EXPECT_EQ(tail[2], "Gesamtanzahl Bons: 4");
  EXPECT_EQ(tail[3], "Umsatzrelevante Bons: 2");
}

TEST_F(Walk, SummaryOfASingleDayWithoutSales) {
  ASSERT_EQ(Run(Tr4200Journal().Records()), 0);
  const auto tail = EntriesFrom("Datum: 23.03.2021");
  ASSERT_GE(tail.size(), 3u);
  EXPECT_EQ(tail[1], "Gesamtanzahl Bons: 1");
  EXPECT_EQ(tail[2], "Es sind keine umsatzrelevanten Bons vorhanden.");
}

TEST_F(Walk, ModelNameIsLoggedWithWindows1252Letters) {
  JournalBuilder j(mtKMC520_530);
  j.Receipt({.mode = 9, .ccno = 1})
      .Line(
          "KM-C530 Gr\x94\x9A\x81\x84"
          "e!");  // register letters
  ASSERT_EQ(Run(j.Records()), 0);
  EXPECT_EQ(Analyzer->ModelName,
            "KM-C530 Gr\x94\x9A\x81\x84"
            "e!");
  EXPECT_TRUE(
      HasEntry("Kassenmodell: KM-C530 Gr\xF6\xDC\xFC\xE4"
               "e"));
}

TEST_F(Walk, DebugModeWritesDumpTraceAndList) {
  DebugMode = true;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(Root());
  JournalBuilder j = Tr4200Journal();
  const std::string path = JournalOfBytes(j.Bytes() + "short");
  Analyzer = std::make_unique<TFileAnalyzer>(path, 0, Params());
  std::filesystem::create_directories(Dest());
  std::ofstream(Analyzer->DebugListFileName()) << "an earlier list\r\n";
  const int result = Analyzer->Execute();
  std::filesystem::current_path(cwd);
  ASSERT_EQ(result, 0);

  const std::string dump = ReadFile(Root() + "srcfile.debug.txt");
  std::string first;
  for (unsigned char ch : j.Records()[0].substr(0, 30))
    first += Format("%.2X ", ch);
  EXPECT_EQ(dump.substr(0, first.size() + 2), first + "\r\n");
  EXPECT_NE(dump.find("\r\n" + Utf8ToCp1252("Falsche Zeilengröße") + "\r\n"), std::string::npos);

  const std::string list = ReadFile(Analyzer->DebugListFileName());
  EXPECT_EQ(list.rfind("HEADER : " + std::string(64, '*') + "\r\n000000 SOURCE : ", 0), 0u);
  EXPECT_NE(list.find("000000 CONVERT: " + StringToHex(j.Records()[0]) + "\r\n"),
            std::string::npos);
  EXPECT_NE(list.find("000001 SOURCE : TR-4200 V1.0!"), std::string::npos);
  // Control bytes are shown as the middle dot; the record trace holds the same lines.
  EXPECT_EQ(list.find('\x01'), std::string::npos);
  EXPECT_NE(list.find('\xB7'), std::string::npos);
  EXPECT_EQ(ReadFile(Analyzer->DebugTraceFileName()), list);
}

}  // namespace
}  // namespace jornavo::test

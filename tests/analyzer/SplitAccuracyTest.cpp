// SplitAccuracyTest -- the receipts the walk finds are exactly the receipts written: in random
// journals with wrong counts, restarts, copies, resets and closed days, in the benchmark's
// journals and on the sample card.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <set>

#include "JournalGenerator.h"
#include "analyzer/AnalyzerFixture.h"
#include "receipt/UnitHeader.h"
#include "support/SampleCard.h"
#include "util/QuarnTools.h"

namespace jornavo::test {
namespace {

struct Tally {
  size_t journals = 0;
  size_t written = 0;
  size_t found = 0;
  size_t falseSplits = 0;   // a receipt begins where none was written
  size_t missedSplits = 0;  // a written receipt was not found
  size_t wrongCounts = 0;   // receipts written with a count that does not fit them
};

// A journal of random receipts, as a register writes them on a bad day. Knows where every
// receipt begins.
class RandomJournal {
 public:
  RandomJournal(uint32_t seed, TModelType model) : FRandom(seed), FModel(model), FJournal(model) {
    FMachine = static_cast<uint32_t>(Uniform(1, 999999));
    FNumber = static_cast<uint32_t>(Uniform(1, 9999));
    FDay = EncodeDate(2020 + Uniform(0, 5), Uniform(1, 12), Uniform(1, 28));
  }

  void Build(size_t receipts, size_t& wrongCounts) {
    Version();
    while (FHeaders.size() < receipts) {
      const int kind = Uniform(0, 99);
      if (kind < 3) {
        Version();
      } else if (kind < 6) {
        Report();
      } else if (kind < 9) {
        SignOnOff();
      } else if (kind < 11) {
        Reset();
      } else if (kind < 15) {
        // A sale cut off by a power failure: its count promises more, a restart follows.
        Sale(Uniform(1, 40), false);
        ++wrongCounts;
        Version();
      } else if (kind < 25) {
        // A count that does not fit: 0, too large, landing on a later header, too small.
        ++wrongCounts;
        Sale(kind < 17 ? -3 : kind < 20 ? Uniform(2, 60) : kind < 22 ? -1 : -2, false);
      } else {
        Sale(0, kind < 30);
        if (kind < 30) continue;
      }
      if (Uniform(0, 99) < 3) FNumber += static_cast<uint32_t>(Uniform(1, 3));  // numbers lost
      if (Uniform(0, 99) < 5) FDay += Uniform(1, 10);                           // closed days
    }
    FixLandingCounts();
  }

  std::vector<std::string> Records() const { return FRecords; }
  const std::vector<size_t>& Headers() const { return FHeaders; }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }

  HeaderFields Fields(uint8_t mode) {
    int y = 0, m = 0, d = 0;
    DecodeDate(FDay, y, m, d);
    FMinute = (FMinute + Uniform(1, 9)) % (24 * 60);
    HeaderFields f;
    f.mode = mode;
    f.year = y % 100;
    f.month = m;
    f.day = d;
    f.hour = FMinute / 60;
    f.minute = FMinute % 60;
    f.machine = FMachine;
    f.ccno = Number();
    f.clerk = static_cast<uint32_t>(Uniform(1, 9));
    return f;
  }
  uint32_t Number() {
    const uint32_t limit = IsTRFamily(FModel) ? 9999 : 999999;
    FNumber = FNumber % limit + 1;
    return FNumber;
  }

  // Random text of the register's printable bytes, blanks and digits among them.
  std::string Text() {
    static constexpr std::string_view kWords[] = {"BROT",
                                                  "1 x 3,00",
                                                  "   ",
                                                  "MILCH 1,5%",
                                                  "\x9A"
                                                  "BERWEISUNG",
                                                  "0,33L",
                                                  "  VIELEN DANK",
                                                  "*** KOPIE ***",
                                                  "12.03.24",
                                                  "#12",
                                                  "MWST 19%",
                                                  "BED. ANNA",
                                                  "EUR",
                                                  "20,00"};
    std::string s;
    while (s.size() < 24)
      s += std::string(kWords[Uniform(0, 13)]) +
           std::string(static_cast<size_t>(Uniform(0, 4)), ' ');
    return s.substr(0, static_cast<size_t>(Uniform(0, 30)));
  }

  void Add(const HeaderFields& f, const std::vector<std::string>& lines) {
    FHeaders.push_back(FRecords.size());
    HeaderFields h = f;
    if (!h.recData) h.recData = static_cast<uint16_t>(1 + lines.size());
    FRecords.push_back(HeaderRecord(FModel, h));
    FRecords.insert(FRecords.end(), lines.begin(), lines.end());
  }

  void Version() {
    Add(Fields(9), {PrintRecord("   KORAX"), PrintRecord(ModelTypeName(FModel) + " V1.0")});
  }
  void Report() {
    std::vector<std::string> lines{PrintRecord("        X1-BERICHT"), PrintRecord("     ANNA")};
    for (int i = Uniform(1, 8); i > 0; --i)
      lines.push_back(PrintRecord(Text(), static_cast<uint16_t>(Uniform(0, 1) ? 0xFFFF : 0x0401)));
    Add(Fields(0x13), lines);
  }
  void SignOnOff() {
    Add(Fields(0), {PrintRecord(Uniform(0, 1) ? "   0012-CHEF  +++" : "   0012-CHEF  ---")});
  }
  void Reset() {
    HeaderFields f = Fields(0);
    f.year = f.month = f.day = f.week = f.hour = f.minute = 0;
    Add(f, {PrintRecord("   RAM CLEAR")});
  }
  // count: 0 = right, > 0 = that many records (cut or too large), -1 = landing on the header
  // after the next one (fixed at the end), -2 = one too small, -3 = a count of 0.
  void Sale(int count, bool withCopy) {
    HeaderFields f = Fields(0);
    std::vector<std::string> lines{PrintRecord("       BAECKEREI"), PrintRecord("     MUELLER #1")};
    std::vector<LineDataEntry> data;
    for (int i = Uniform(1, 8); i > 0; --i) {
      const bool plu = Uniform(0, 1) != 0;
      data.push_back({static_cast<uint16_t>(lines.size()), plu,
                      plu ? 4000000000000ULL + static_cast<uint64_t>(Uniform(0, 999999))
                          : static_cast<uint64_t>(Uniform(1, 20)),
                      Uniform(1, 20)});
      lines.push_back(PrintRecord("1 x 2,50            2,50 A", plu ? 0x0201 : 0x0100));
      if (plu) lines.push_back(PrintRecord(Text()));
    }
    lines.push_back(PrintRecord(Text(), 0x1201));
    const auto block = LineDataRecords(FModel, data);
    // A register never writes CR LF inside a record: it would end the record there.
    const bool splits = std::any_of(block.begin(), block.end(), [](const std::string& r) {
      return r.find("\r\n") != std::string::npos;
    });
    const bool withData = count == 0 && !splits && Uniform(0, 1) != 0;
    if (withData) {
      lines.insert(lines.end(), block.begin(), block.end());
      f.lineDataCount = static_cast<uint16_t>(block.size());
    } else {
      f.lineDataCount = 0;
    }
    if (count > 0) f.recData = static_cast<uint16_t>(count);
    if (count == -2) f.recData = static_cast<uint16_t>(lines.size());  // one record short
    if (count == -3) f.recData = 0;
    if (count == -1) FLanding.push_back(FHeaders.size());
    Add(f, lines);
    if (withCopy) {
      f.flag1 |= 1u << 5;
      FHeaders.push_back(FRecords.size());
      HeaderFields h = f;
      h.recData = static_cast<uint16_t>(1 + lines.size());
      FRecords.push_back(HeaderRecord(FModel, h));
      FRecords.insert(FRecords.end(), lines.begin(), lines.end());
    }
  }
  // Counts that jump over a whole receipt onto the header after it.
  void FixLandingCounts() {
    for (const size_t r : FLanding) {
      if (r + 2 >= FHeaders.size()) continue;
      std::string& header = FRecords[FHeaders[r]];
      const auto count = static_cast<uint16_t>(FHeaders[r + 2] - FHeaders[r]);
      header[28] = static_cast<char>(count >> 8);  // bytes 29-30
      header[29] = static_cast<char>(count & 0xFF);
    }
  }

  std::mt19937 FRandom;
  TModelType FModel;
  JournalBuilder FJournal;
  std::vector<std::string> FRecords;
  std::vector<size_t> FHeaders;
  std::vector<size_t> FLanding;
  uint32_t FMachine = 1;
  uint32_t FNumber = 1;
  TDateTime FDay = 0;
  int FMinute = 8 * 60;
};

class SplitAccuracy : public AnalyzerTest {
 protected:
  // Walks the journal and compares where its receipts begin with `headers`.
  void Count(const std::vector<std::string>& records, const std::vector<size_t>& headers,
             Tally& tally, const std::string& name) {
    TFileAnalyzer analyzer(Journal(records), 0, Params());
    std::set<size_t> found;
    analyzer.SetReceiptConsumer(
        [&](std::unique_ptr<TReceipt>, TReceiptSummary& s) { found.insert(s.HeaderIndex); });
    ASSERT_EQ(analyzer.Execute(), 0) << name;
    EXPECT_FALSE(analyzer.Damaged()) << name;
    const std::set<size_t> written(headers.begin(), headers.end());
    ++tally.journals;
    tally.written += written.size();
    tally.found += found.size();
    for (const size_t h : found)
      if (!written.contains(h))
        ++tally.falseSplits, ADD_FAILURE() << name << ": false split at " << h;
    for (const size_t h : written)
      if (!found.contains(h))
        ++tally.missedSplits, ADD_FAILURE() << name << ": missed split at " << h;
  }

  static void Report(const char* what, const Tally& t) {
    std::cout << what << ": " << t.journals << " journals, " << t.written << " receipts written ("
              << t.wrongCounts << " with a wrong count), " << t.found << " found, " << t.falseSplits
              << " false splits, " << t.missedSplits << " missed splits\n";
  }
};

TEST_F(SplitAccuracy, RandomJournalsSplitExactlyWhereTheirReceiptsBegin) {
  Tally tally;
  for (uint32_t seed = 1; seed <= 1200; ++seed) {
    RandomJournal j(seed, seed % 2 ? mtTR4200 : mtKMC190);
    j.Build(30 + seed % 50, tally.wrongCounts);
    Count(j.Records(), j.Headers(), tally, "seed " + std::to_string(seed));
  }
  Report("random journals", tally);
  EXPECT_EQ(tally.falseSplits + tally.missedSplits, 0u);
}

TEST_F(SplitAccuracy, BenchmarkJournalsAndTheSampleCardSplitExactly) {
  Tally bench;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    for (const TModelType model : {mtTR4200, mtKMC190}) {
      std::vector<size_t> headers;
      const auto records = bench::GenerateJournal({model, 5000, seed}, &headers);
      Count(records, headers, bench, "benchmark seed " + std::to_string(seed));
    }
  }
  Report("benchmark journals", bench);
  Tally card;
  for (const SampleJournal& journal : SampleCardJournals()) {
    // The card's counts are all right: the receipts begin where the counts lead.
    std::vector<size_t> headers;
    for (size_t c = 0; c < journal.records.size();) {
      headers.push_back(c);
      THeader h;
      ReadRecordCounts(mtTR4200, StringToHex(journal.records[c]), h);
      c += std::max<size_t>(h.RecData, 1);
    }
    Count(journal.records, headers, card, journal.path);
  }
  Report("sample card", card);
  EXPECT_EQ(bench.falseSplits + bench.missedSplits + card.falseSplits + card.missedSplits, 0u);
}

}  // namespace
}  // namespace jornavo::test

// UnitLineAnalysisModes -- lines of the service, programming, report and SD-card modes.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "codes/UnitCodeTranslationPGM.h"
#include "codes/UnitCodeTranslationReports.h"
#include "codes/UnitCodeTranslationSDCardMode.h"
#include "codes/UnitCodeTranslationSRV.h"
#include "receipt/UnitLineAnalysis.h"
#include "receipt/UnitLineOps.h"
#include "receipt/UnitLineText.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

template <size_t N>
bool Contains(const int32_t (&codes)[N], int32_t code) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

uint16_t Code16(int32_t code) {
  return static_cast<uint16_t>(code);
}

bool IsTR42xx(TModelType m) {
  return m == mtTR4200 || m == mtTR4215;
}

bool IsZBFProgramGroup(TModelType m) {
  return m == mtZBF311321 || m == mtZBF411 || m == mtZBF281;
}

// The decimal text of `value` truncated toward zero. A column of 20 digits lies beyond 64 bits:
// converting it to an integer would be undefined, so such values are printed as they are.
std::string WholeNumberText(double value) {
  const double whole = std::trunc(value);
  // The limit lies just under 2^63 (about 9.22e18), so the cast cannot overflow. 12.9 gives "12"
  // and -3.7 gives "-3".
  if (std::fabs(whole) < 9.0e18) return std::to_string(static_cast<long long>(whole));
  return Format("%.0f", whole);
}

// The code in force: the line's own, or on a no-code line the one the line before carried.
int32_t CarriedCode(int32_t itemcode, const TLineBuffer* previous, int32_t TLineBuffer::*field) {
  // Callers store the result in the line's own field, so a code passes down a run of no-code lines
  // one line at a time: 0x105 followed by two 0xFFFF lines gives 0x105 on all three. A line with
  // code 0 ends the run.
  if (itemcode != kNoCode) return itemcode;
  if (previous != nullptr && previous->*field != 0) return previous->*field;
  return 0;
}

}  // namespace

// --- service modes ---

void TLineAnalysis::AnalyseServiceMode() {
  Line.LastSRVCode = CarriedCode(Line.Itemcode, Previous, &TLineBuffer::LastSRVCode);
  AnalyseServiceLine();
}

void TLineAnalysis::AnalyseServiceLine() {
  const std::string& s = Line.LineData();
  // Looks up the line's own code, not the carried one, and only when nothing was printed.
  if (IsBlank(Line.ItemName)) Line.ItemName = SRVCodeName(Code16(Line.Itemcode), Model);

  // The branches below test the carried code, so the no-code lines after a 0x105 line are read in
  // the same way as that line.
  const int32_t job = Line.LastSRVCode;
  if (IsKMCFamily(Model)) {
    if (job == 0x105) {
      Line.ItemName = FilterPrintable(s, 1, false);
      ParseStarCodeLine(Line, Model);
    }
  } else if (IsTR42xx(Model)) {
    if (IsCodeHashLine(Line)) Line.CodeName = TextAfterHash(s);
    if (job == 0x105) {
      Line.ItemName = FilterPrintable(s, 1, false);
      ParseStarCodeLine(Line, Model);
    } else if (job == 0x10C || job == 0x204) {
      Line.ItemName = FilterPrintable(s, 1, false);
    }
  } else if (Model == mtZBF281) {
    if (job == 0x10C) Line.CodeName = RightColumnText(s);
  }
}

// --- programming modes ---

void TLineAnalysis::AnalyseProgramMode() {
  const std::string& s = Line.LineData();
  // Cleared first because the right-hand value further down is read only while this flag is off.
  Line.SetPGMEANDetected(false);
  Line.LastPGMCode = CarriedCode(Line.Itemcode, Previous, &TLineBuffer::LastPGMCode);

  // Comes before the model rules below, which put the printed text back over names it may have
  // set.
  AnalyseProgramLine();

  const int32_t pgm = Line.LastPGMCode;
  // These codes are written in decimal; 109 is 0x6D. A line that carries 109 itself keeps its
  // name, while the no-code lines after it get their printed text.
  if (IsTR42xx(Model) && (pgm == 2 || pgm == 109) && Line.Itemcode != 109) {
    Line.ItemName = FilterPrintable(s, 1, false);
  }
  if (Model == mtKMC190 && (pgm == 2 || pgm == 3)) Line.ItemName = FilterPrintable(s, 1, false);
  if (Model == mtZBF281) {
    // Code 68 affects only the no-code lines that follow it; code 60 also affects the line that
    // carries it.
    if (pgm == 68 && Line.Itemcode == kNoCode) Line.CodeName = RightColumnText(s);
    if (pgm == 60) Line.CodeName = RightColumnText(s);
  }
  if (Model == mtKMC520_530 && UpperCase(s).find("CI SIGNAL") != std::string::npos) {
    Line.CodeName = RightColumnText(s);
  }

  // Must precede the family branches, which clear, move or replace the Amount read here.
  if (!Line.PGMEANDetected()) TakeRightColumnValue(Line, s, {.singleSpace = true});

  TLineBuffer* p = Previous;
  if (IsKMCFamily(Model)) {
    if (Line.Itemcode == kNoCode && p != nullptr && p->Itemcode == 0x20) {
      p->Amount = 0;
      if (p->LineNumber == 4) RebuildPreviousCodeName();
    }
  } else if (IsTRFamily(Model)) {
    if (Line.Itemcode == kNoCode && p != nullptr) {
      if (p->Itemcode == 1) {
        p->Amount = 0;
        Line.ItemName = Trim(FilterPrintable(s, 1, false));
        // The mark reaches exactly one line further: the next no-code line finds it on its
        // predecessor and drops its own Amount, but is not marked itself, so the line after that
        // keeps its value.
        Line.RefersToCode = 1;
      }
      if (p->Itemcode == 0x2A) {
        p->Amount = 0;
        if (p->LineNumber == 4) RebuildPreviousCodeName();
      }
      if (p->RefersToCode == 1) Line.Amount = 0;
    }
  } else if (Model == mtZBF241) {
    if (Line.Itemcode == 0x12) {
      // The value is a code rather than money, so it moves into CodeName as text before Amount is
      // cleared; 123.0 becomes "123".
      Line.CodeName = WholeNumberText(Line.Amount);
      Line.Amount = 0;
    }
  } else if (IsZBFProgramGroup(Model)) {
    // Tests the code in force on the line before, so it also holds below a run of no-code lines.
    // The no-code rules further down may still reset this Amount to 0.
    if (p != nullptr && p->LastPGMCode == 12) Line.Amount = NumberAfterMarker(s, "  L");
    if (Line.Itemcode == 0x33 || Line.Itemcode == 0x39) {
      Line.Amount = 0;
    } else if (Line.Itemcode == kNoCode) {
      if (Line.CodeName.empty()) {
        SplitAtFourBlanks(Line);
        Line.Amount = 0;
      }
      // Comes after the split above and overrides it: under a 0x301-0x305 line, a continuation
      // takes over that line's name and its whole printed text becomes CodeName.
      const TLineBuffer* n = LastCoded();
      if (n != nullptr && InRange(n->Itemcode, 0x301, 0x305)) {
        Line.ItemName = n->ItemName;
        Line.CodeName = Trim(FilterPrintable(s, 1, false));
        Line.Amount = 0;
      }
      if (p != nullptr && p->Itemcode == 0x19) {
        p->Amount = 0;
        if (p->LineNumber == 4) RebuildPreviousCodeName();
      }
    }
  }
}

void TLineAnalysis::AnalyseProgramLine() {
  // Kept because the ZB-F241 branch overwrites ItemName with a looked-up name, which can be blank;
  // the printed text is then put back.
  const std::string printed = Line.ItemName;
  const bool flag = Mode == 1 || Mode == 12;
  if (IsKMCFamily(Model)) {
    TakeDeptNo(Line);
    TakeTaxMark4ToLastItem(Line, Previous);
  } else if (IsTR42xx(Model)) {
    TakeDeptNo(Line);
    TakeTaxMark6ToLastItem(Line, Previous);
  } else if (Model == mtZBF241) {
    // Has to read the printed name before ProgramLineName's result replaces it, since the number
    // is an input to that lookup.
    const int number = ParseHashHexNumber(Line.ItemName);
    TakeDeptNo(Line);
    TakeTaxMark4(Line);
    Line.ItemName = ProgramLineName(Code16(Line.Itemcode), Model, flag, number);
    if (IsBlank(Line.ItemName)) Line.ItemName = printed;
  } else if (IsZBFProgramGroup(Model)) {
    TakeDeptNo(Line);
    TakeTaxMark4(Line);
  } else if (Model == mtTR610) {
    if (IsBlank(Line.ItemName)) {
      Line.ItemName = ProgramLineName(Code16(Line.Itemcode), Model, flag, 0);
    }
  }
}

// The register prints a setting's value over three records: the tail of this one and of the
// record after it name the setting of the line before.
void TLineAnalysis::RebuildPreviousCodeName() {
  // Previous must not be null; the callers have tested it. Any CodeName the line before already
  // had is replaced, not extended.
  TLineBuffer& p = *Previous;
  p.CodeName = TailText(Line.LineData(), 10);
  p.CodeName = Trim(p.CodeName) + " " + Trim(TailText(NextRecord(), 5));
}

// While a receipt is assembled the file's cursor stands on the record after this line. When a
// late model change analyses the listed lines again, the cursor has moved on: the record after
// a listed line is then the next listed line.
std::string_view TLineAnalysis::NextRecord() const {
  const TLineBuffer* listedNext =
      Receipt.LineAt(Index) == &Line ? Receipt.LineAt(Index + 1) : nullptr;
  // The view points into the next line's own record and copies nothing, so it is valid only as
  // long as that line is. A receipt without an owner gives an empty view.
  if (listedNext != nullptr) return listedNext->LineData();
  return Receipt.Owner() != nullptr ? Receipt.Owner()->OwnerNextSrcLine() : std::string_view();
}

// --- report modes ---

void TLineAnalysis::NameReportLine() {
  // Printed text wins; the report names come next, and the transaction names serve only when those
  // give nothing.
  if (!IsBlank(Line.ItemName)) return;
  Line.ItemName = ReportName(Code16(Line.Itemcode), Model);
  if (IsBlank(Line.ItemName)) Line.ItemName = TransactionCodeName(Code16(Line.Itemcode), Model);
}

void TLineAnalysis::AnalyseReportMode() {
  const std::string& s = Line.LineData();
  NameReportLine();
  if (Line.Itemcode == 0x800) Receipt.SetReportCancelled(true);

  if (IsTRFamily(Model)) {
    TakeSpacedQQuantity(Line);
    if (!IsCountOnlyReportLine(Line.Itemcode, Model)) TakeRightColumnValue(Line, s);
    if (RightHalfHasPercent(s)) {
      // The number just read is a rate, not money: 12.5 with a percent sign leaves PriceOrRate
      // 12.5 and Amount 0.
      Line.PriceOrRate = Line.Amount;
      Line.Amount = 0;
    }
  } else if (RightHalfEndsWithQ(s)) {
    TakeRightColumnValue(Line, s, {.toQuantity = true});
  } else {
    TakeRightColumnValue(Line, s);
  }

  TLineBuffer* p = Previous;
  if (IsTRFamily(Model)) {
    if (Line.Itemcode != kNoCode) return;
    if (p != nullptr) {
      // Only fields still at 0 are filled, so a value the line before printed itself, or got
      // earlier, is kept.
      if (p->Amount == 0) p->Amount = Line.Amount;
      if (p->Quantity == 0) p->Quantity = Line.Quantity;
      if (p->PriceOrRate == 0) p->PriceOrRate = Line.PriceOrRate;
    }
    const TLineBuffer* n = LastCoded();
    // The fill above has already run. If the 0x3FD line had no amount and this line, right below
    // it, brings 12.50, both now agree and the name stays. A further line with 3.00 differs and
    // gets the one-byte name.
    if (Line.Amount != 0 && n != nullptr && n->Itemcode == 0x3FD &&
        (Line.Amount != n->Amount || Line.Quantity != n->Quantity)) {
      Line.ItemName.assign(1, '\xFF');
    }
    return;
  }
  if (Model != mtZBF241 && Model != mtZBF281) return;

  // Counter lines: the value is a count. Total lines: no count.
  static constexpr int32_t kCountLines[] = {0x0310, 0x1001, 0x4101, 0x5000, 0x5100, 0x7001,
                                            0x8001, 0x9001, 0xD001, 0xD101, 0xF301};
  static constexpr int32_t kAmountOnlyLines[] = {0x3200, 0x7100, 0x7200, 0x8100, 0x8200,
                                                 0xB202, 0xD200, 0xF318, 0xF329};
  const int32_t code = Line.Itemcode;
  if (Contains(kCountLines, code)) {
    // The general read above may have stored the count as money, so both fields are cleared and
    // the column is read again, this time into Quantity.
    Line.Amount = 0;
    Line.PriceOrRate = 0;
    TakeRightColumnValue(Line, s, {.toQuantity = true});
  } else if (Contains(kAmountOnlyLines, code)) {
    Line.Quantity = 0;
  } else if (code == kNoCode) {
    if (p == nullptr) return;
    // Only a coded line before takes this line's name or value. Its Amount is replaced even when
    // it was not 0, unlike in the TR branch.
    if (p->Itemcode != kNoCode) {
      if (p->Itemcode == 0x3FC) {
        p->ItemName += "-" + Line.ItemName;
        Line.SuppressItem = true;
      }
      p->Amount = Line.Amount;
    } else {
      const TLineBuffer* n = LastCoded();
      if (n != nullptr && InRange(n->Itemcode, 0x401, 0x463) && RightHalfHasPercent(s)) {
        // For a second no-code line under a 0x401-0x463 entry: the rate goes to the line directly
        // before, not to the coded line itself.
        p->PriceOrRate = Line.Amount;
      }
    }
  } else if (code <= 0xB0) {
    Line.Amount = 0;
    Line.PriceOrRate = 0;
    Line.Quantity = 0;
  }
}

// --- SD-card modes ---

void TLineAnalysis::AnalyseSdCardLine() {
  if (IsBlank(Line.ItemName)) Line.ItemName = SDCardModeName(Code16(Line.Itemcode), Model);

  if (Model == mtZBF241) {
    // Such lines may print the operation as "#" and a hex number instead of carrying its code.
    const int number = ParseHashHexNumber(Line.ItemName);
    if (number != 0) {
      // The range test stops Code16 from cutting the number down to a different code: 0x10501
      // would turn into 0x0501 and get that operation's name. Such a number gets an empty name
      // instead.
      Line.ItemName = number <= 0xFFFF ? SDCardModeName(Code16(number), Model) : std::string();
      Line.Itemcode = SDCardCodeMap(number);
    }
    return;
  }
  // Looks only one line back, so just the line directly after a 0x501 or 0x502 line gets its
  // right-hand text as CodeName.
  if (Previous != nullptr && (Previous->Itemcode == 0x501 || Previous->Itemcode == 0x502)) {
    Line.CodeName = RightColumnText(Line.LineData());
  }
}

}  // namespace jornavo

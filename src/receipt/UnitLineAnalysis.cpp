// UnitLineAnalysis -- the entry of line analysis and the lines of the registration modes.
#include "receipt/UnitLineAnalysis.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "receipt/UnitLineAnalysisCodes.h"
#include "receipt/UnitLineOps.h"
#include "receipt/UnitLineText.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// Bytes 31-32, big-endian; the record has at least 32 bytes.
int32_t ItemcodeOf(const std::string& record) {
  // Each byte goes through unsigned char because a plain char of 0x80 or more may be negative and
  // would sign-extend over the other byte. Bytes 0x51 0x01 give 0x5101, and 0xFF 0xFF gives
  // 0xFFFF, which matches kNoCode.
  return (static_cast<unsigned char>(record[30]) << 8) | static_cast<unsigned char>(record[31]);
}

// Lines whose entry the register prints over two lines, the second without a code: the
// 0x3001-0x3563 block as a whole (codes without an entry of their own included), and the
// 0x7011-0x7624 lines listed with it.
bool IsTwoLineEntry(int32_t code) {
  if (InRange(code, 0x3001, 0x3563)) return true;
  struct TRange {
    int32_t first;
    int32_t last;
  };
  // Only the listed pairs and quads count here: 0x7012 is a two-line entry, while 0x7013 falls
  // between two ranges and ends in the false below.
  static constexpr TRange kRanges[] = {
      {0x7011, 0x7012}, {0x7021, 0x7022}, {0x7111, 0x7114}, {0x7121, 0x7124},
      {0x7211, 0x7214}, {0x7221, 0x7224}, {0x7411, 0x7412}, {0x7421, 0x7422},
      {0x7511, 0x7514}, {0x7521, 0x7524}, {0x7611, 0x7614}, {0x7621, 0x7624},
  };
  for (const TRange& r : kRanges) {
    if (InRange(code, r.first, r.last)) return true;
  }
  return false;
}

// Runs on each Analyse call for an uncoded first line, so it may only assign fields, not add to
// them: a second pass with a known model must give the same result as a first one.
void AnalyseFirstLine(TLineBuffer& line, TReceipt& receipt) {
  const TModelType model = receipt.ModelType();
  if (model == mtZBF241 && receipt.Header.Mode == 9) {
    // A record shorter than 32 bytes has no code bytes, so Itemcode stays as it was; the name is
    // still taken.
    if (line.LineData().size() >= 32) line.Itemcode = ItemcodeOf(line.LineData());
    line.ItemName = FilterPrintable(line.LineData(), 1, false);
  }
  if (model == mtKMC190) {
    std::string text = FilterPrintable(line.LineData(), 1, false);
    // The name is replaced only for a reset line; other first lines of this model keep the
    // ItemName they had.
    if (text.find("PRG.RESET") != std::string::npos) line.ItemName = std::move(text);
  }
  if (receipt.IsSupervisorSignOnOff != 0) {
    // GetSupervisorNo later reads the digits in front of the first "-" of this text.
    line.CodeName = Trim(FilterPrintable(line.LineData(), 4, true));
  }
}

bool IsCodedFirstLine(const TLineBuffer& line, const TReceipt& receipt) {
  // The size test has to come first, since ItemcodeOf reads bytes 31 and 32 unchecked. A code of
  // 0x0000 counts as coded; only 0xFFFF means none.
  if (line.LineData().size() < 32 || ItemcodeOf(line.LineData()) == 0xFFFF) return false;
  // These first lines keep their own reading.
  if (receipt.ModelType() == mtZBF241 && receipt.Header.Mode == 9) return false;
  // While the model is unknown the answer is false, so the line takes the AnalyseFirstLine path;
  // once the model is set, the same line can turn out to be coded.
  return receipt.IsSupervisorSignOnOff == 0 && receipt.ModelType() != mtNotSet;
}

// Fills the receipt's header rather than the line. A model outside the three families keeps the
// clerk name already there, and the cut at " #" still applies to it.
void AnalyseClerkLine(TLineBuffer& line, TReceipt& receipt) {
  const TModelType model = receipt.ModelType();
  std::string& clerk = receipt.Header.ClerkName;
  if (IsKMCFamily(model) || IsTRFamily(model)) {
    clerk = FilterPrintable(line.LineData(), 6, true);
    if (Trim(clerk) == "*PGM2*") clerk.clear();
  } else if (IsZBFFamily(model)) {
    clerk = FilterPrintable(line.LineData(), 4, true);
  }
  const int mode = AnalysisMode(receipt.Header.Mode);
  if (mode == 11 || mode == 13) {
    line.ItemName = FilterPrintable(line.LineData(), 1, false);
  }
  // The name ends before a trailing number: "ANNA #03" becomes "ANNA". Without " #" the text stays
  // as read.
  const size_t number = clerk.find(" #");
  if (number != std::string::npos) clerk = Trim(clerk.substr(0, number));
}

}  // namespace

bool IsProgramMode(int mode) {
  static constexpr int kModes[] = {2, 12, 18, 22, 34, 82, 92, 130, 146, 162};
  return std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

bool IsReportLineMode(int mode) {
  // Each value is one above its counterpart in IsProgramMode: 2 and 3, 12 and 13, up to 162 and
  // 163.
  static constexpr int kModes[] = {3, 13, 19, 23, 35, 83, 93, 131, 147, 163};
  return std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

int AnalysisMode(int mode) {
  if ((mode & 0x40) == 0) return mode;
  // Mode 66 (0x42) has base 2, a programming mode, so it becomes 2. Mode 73 (0x49) has base 9,
  // which is in none of the lists, so it stays 73 and does not match the mode 9 tests.
  const int base = mode & ~0x40;
  const bool listed =
      IsServiceMode(base) || IsProgramMode(base) || IsReportLineMode(base) || IsSdCardMode(base);
  return listed ? base : mode;
}

void TLineBuffer::Analyse() {
  if (FParent == nullptr) {
    FAnalyzed = true;
    return;
  }
  TReceipt& receipt = *FParent;

  // The first line is looked at again on every call: a model found later changes what it is.
  // A first line with an item code is a sale or an entry like any other (a receipt need not begin
  // with the shop's title) and is analysed as one.
  if (LineNumber == 1 && !IsCodedFirstLine(*this, receipt)) {
    AnalyseFirstLine(*this, receipt);
    FAnalyzed = true;
    return;
  }

  // Without a model nothing can be read yet; the line stays unanalysed so that the model
  // change, which analyses the receipt's lines again, still reads it.
  if (FAnalyzed || receipt.ModelType() == mtNotSet) return;
  // Set before the work, so that a repeated call stops at the guard above. The handlers also
  // change the line before, for example by appending to its name, and a second pass would apply
  // that twice.
  FAnalyzed = true;

  // In a shorter record Itemcode remains 0, which is not kNoCode, so such a line is treated
  // neither as the clerk line nor as a continuation.
  if (FLineData.size() >= 32) Itemcode = ItemcodeOf(FLineData);
  if (Itemcode == kNoCode && LineNumber == 2) {
    AnalyseClerkLine(*this, receipt);
    return;
  }

  const int mode = AnalysisMode(receipt.Header.Mode);
  // Set ahead of the dispatch because the handlers build on it: several look up a name by code
  // only when this printed text is blank.
  ItemName = FilterPrintable(FLineData, 1, mode != 9);

  TLineAnalysis analysis(*this, receipt);
  if (receipt.IsRegmode()) {
    analysis.AnalyseRegistrationLine();
  } else if (IsServiceMode(mode)) {
    analysis.AnalyseServiceMode();
  } else if (IsProgramMode(mode)) {
    analysis.AnalyseProgramMode();
  } else if (IsReportLineMode(mode)) {
    analysis.AnalyseReportMode();
  } else if (IsSdCardMode(mode)) {
    analysis.AnalyseSdCardLine();
  } else if (mode == 9) {
    // The first line with a non-empty name supplies the model name; later lines of the receipt
    // leave it alone.
    if (receipt.ModelName().empty()) receipt.SetModelName(ItemName);
  } else if (mode == 11) {
    ItemName = FilterPrintable(FLineData, 1, false);
  }
}

TLineAnalysis::TLineAnalysis(TLineBuffer& aLine, TReceipt& aReceipt)
    : Line(aLine),
      Receipt(aReceipt),
      Model(aReceipt.ModelType()),
      Mode(AnalysisMode(aReceipt.Header.Mode)),
      Index(0),
      Previous(nullptr) {
  // ID is the position at construction, so a listed line with ID 5 should sit at index 4. The
  // pointer comparison confirms this; if it fails, the line is still being assembled and its index
  // is the number of lines listed so far.
  const int listed = aLine.ID - 1;
  Index = listed >= 0 && aReceipt.LineAt(listed) == &aLine ? listed : aReceipt.LineCount();
  Previous = Index > 0 ? aReceipt.LineAt(Index - 1) : nullptr;
}

TLineBuffer* TLineAnalysis::LastCoded() const {
  // Stops at index 1, so the receipt's first line is never returned, even when it carries a code.
  for (int i = Index - 1; i >= 1; --i) {
    TLineBuffer* line = Receipt.LineAt(i);
    if (line != nullptr && line->Itemcode != kNoCode) return line;
  }
  return nullptr;
}

void TLineAnalysis::AnalyseRegistrationLine() {
  const std::string& s = Line.LineData();
  switch (RegistrationAction(static_cast<uint16_t>(Line.Itemcode))) {
    case TRegAction::AfterTotalLine:
      if (Previous != nullptr && InRange(Previous->Itemcode, 0x5101, 0x510A)) {
        TakeRightColumnValue(Line, s);
      }
      break;
    case TRegAction::ValueWithPrice:
      TakeRightColumnValue(Line, s, {.withPrice = true});
      break;
    case TRegAction::Dept:
      Line.ItemName = "DEPT";
      ParseItemLine(Line);
      break;
    case TRegAction::Plu:
      Line.ItemName = "PLU/EAN";
      ParseItemLine(Line);
      break;
    case TRegAction::ItemLine:
      ParseItemLine(Line);
      break;
    case TRegAction::MarkersAndPrice:
      TakeRightColumnValue(Line, s, {.markers = true, .withPrice = true});
      break;
    case TRegAction::QuantityBeforeQ:
      if (Model == mtZBF241 || Model == mtKMC520_530 || Model == mtZBF281) {
        TakeQuantityBeforeQ(Line);
      } else {
        TakeRightColumnValue(Line, s);
      }
      break;
    case TRegAction::Finalization:
      // Remembered on the receipt because ContinueRegistrationLine reads it for the no-code lines
      // that follow.
      Receipt.SetFinaliationWritten(true);
      TakeRightColumnValue(Line, s);
      break;
    case TRegAction::ToQuantity:
      TakeRightColumnValue(Line, s, {.toQuantity = true});
      break;
    case TRegAction::Ex1Print:
      Line.ItemName = "EX1 (PRINT)";
      if (Model == mtKMC520_530) {
        TakeLeadingTextAndAmount(Line);
      } else {
        Line.CodeName = RightColumnText(s);
        TakeRightColumnValue(Line, s);
      }
      break;
    case TRegAction::Training:
      Receipt.Header.TrainingItem = true;
      break;
    case TRegAction::Continuation:
      ContinueRegistrationLine();
      break;
    case TRegAction::Plain:
      TakeRightColumnValue(Line, s);
      break;
    case TRegAction::Known:
      break;
    case TRegAction::Unhandled:
      WarnUnhandledCode();
      break;
  }
}

void TLineAnalysis::ContinueRegistrationLine() {
  const std::string& s = Line.LineData();
  // Needs no line before it, so it runs ahead of the Previous test; the rest of the method
  // completes that line.
  if (Receipt.FinaliationWritten() && Receipt.FlgGCRcpt()) LastWordAmount(Line);
  if (Previous == nullptr) return;

  TLineBuffer& p = *Previous;
  const int32_t code = p.Itemcode;
  if (code == 0x0100 || InRange(code, 0x0200, 0x0264)) {
    Line.SuppressItem = true;
    p.CodeName = NameBeforePriceColumn(s);
  } else if (InRange(code, 0x1801, 0x1863)) {
    // The second line holds the amount paid; the first one's own amount becomes its price.
    Line.SuppressItem = true;
    TakeRightColumnValue(Line, s);
    // Order matters: the paid amount is parked in the price field, then exchanged. With 5.00 on
    // the first line and 20.00 on this one, the first ends with Amount 20.00 and PriceOrRate 5.00.
    p.PriceOrRate = Line.Amount;
    SwapAmountAndPrice(p);
  } else if (IsTwoLineEntry(code)) {
    Line.SuppressItem = true;
    // The entry's real name stands on the second line, so it replaces the first line's name, and
    // the amount moves up with it. This line is then left out of the export.
    p.ItemName = FilterPrintable(s, 1, true);
    TakeRightColumnValue(Line, s);
    p.Amount = Line.Amount;
  } else if (code == kNoCode) {
    if (Model != mtKMC520_530 || Receipt.Header.GLUCode == 0) return;
    std::string& name = Line.ItemName;
    // Separates the word from a number printed against it: "TISCH12" becomes "TISCH 12". The test
    // is case-sensitive although the replacement is not, so a name without the capital form stays
    // unchanged.
    if (name.find("TISCH") != std::string::npos)
      name = ReplaceAllIgnoreCase(name, "TISCH", "TISCH ");
    if (name.find("TABLE") != std::string::npos)
      name = ReplaceAllIgnoreCase(name, "TABLE", "TABLE ");
  }
}

void TLineAnalysis::WarnUnhandledCode() const {
  if (!LogUnhandledItemcodes && !DebugMode) return;
  // TR-4200/4215 sales receipts carry coded lines after their printed body; they are not news.
  if ((Model == mtTR4200 || Model == mtTR4215) && Receipt.Header.Mode == 0 &&
      Index >= static_cast<int>(Receipt.Header.RecData) -
                   static_cast<int>(Receipt.Header.LineDataCount) - 1) {
    // RecData counts the header, which is not a line. With RecData 20 and LineDataCount 4 the
    // limit is 15: indexes 0 to 14 are the printed body and may warn, 15 and above stay silent.
    return;
  }
  LogWarning(Translate("Unhandled itemcode") + " " +
             WordToHex(static_cast<uint16_t>(Line.Itemcode)) + "  (Mode: " + Receipt.ModeName() +
             ", Rcpt#:" + std::to_string(Receipt.Header.CCNo) + ")");
}

}  // namespace jornavo

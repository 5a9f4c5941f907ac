// UnitLineAnalysis -- what the analysis of one print line knows about its place in the receipt.
#pragma once

#include <cstdint>
#include <string_view>

#include "receipt/UnitLineBuffer.h"
#include "receipt/UnitReceipt.h"
#include "util/UnitModelType.h"

namespace jornavo {

// Item code of a free-text or continuation line.
constexpr int32_t kNoCode = 0xFFFF;

inline bool InRange(int32_t code, int32_t first, int32_t last) {
  return code >= first && code <= last;
}

// The line being analysed and its neighbours. The previous line P and the last coded line N are
// found from the line's own place: while a receipt is assembled the line is not in the list yet
// (P is the receipt's LastItem), and when a late model change analyses the listed lines again,
// P must still be the line printed before this one, not the receipt's last line.
struct TLineAnalysis {
  TLineAnalysis(TLineBuffer& aLine, TReceipt& aReceipt);

  TLineBuffer& Line;
  TReceipt& Receipt;
  TModelType Model;
  int Mode;               // AnalysisMode of the receipt's mode
  int Index;              // lines of the receipt before this one
  TLineBuffer* Previous;  // P, or nullptr

  // N: from the line before this one back to the receipt's second line, the first whose
  // Itemcode is not 0xFFFF; nullptr when there is none.
  TLineBuffer* LastCoded() const;

  // Registration modes (REG, MGR, VOID, MGR VOID).
  void AnalyseRegistrationLine();
  void ContinueRegistrationLine();
  void WarnUnhandledCode() const;

  // Service, programming, report and SD-card modes.
  void AnalyseServiceMode();
  void AnalyseProgramMode();
  void AnalyseReportMode();
  void AnalyseSdCardLine();

 private:
  void AnalyseServiceLine();
  void AnalyseProgramLine();
  void NameReportLine();
  void RebuildPreviousCodeName();
  // The journal record after this line.
  std::string_view NextRecord() const;
};

inline bool IsServiceMode(int mode) {
  return mode == 1 || mode == 81 || mode == 129;
}
bool IsProgramMode(int mode);
bool IsReportLineMode(int mode);
inline bool IsSdCardMode(int mode) {
  return mode == 6 || mode == 86 || mode == 134;
}

// The mode a receipt's lines are analysed in. A manager's receipt (bit 0x40) of a service,
// programming, report or SD-card mode prints the lines of its base mode, so it is analysed as
// that mode; every other mode is analysed as it stands.
int AnalysisMode(int mode);

}  // namespace jornavo

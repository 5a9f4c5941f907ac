// UnitReceipt -- receipt assembly: construction, print lines, model changes, line numbers.
#include "receipt/UnitReceipt.h"

#include <utility>

#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// The register's "transaction log full" titles; the comparison includes the closing NUL.
constexpr std::string_view kTlogVoll("T-LOG VOLL\0", 11);
// The length is written out because a view made from the plain literal would end before the NUL:
// ten characters and the NUL make 11.
constexpr std::string_view kTlogFull("T-LOG FULL\0", 11);

}  // namespace

TReceipt::TReceipt(TReceiptOwner* aOwner, int32_t aECR, std::string_view aHeaderLine)
    : FHeaderLine(aHeaderLine), FECRNumber(aECR), FOwner(aOwner) {
  if (FOwner != nullptr) {
    FModelType = FOwner->OwnerModelType();
    FModelName = FOwner->OwnerModelName();
  }
  FHexHeader = StringToHex(FHeaderLine);
  // The record counts are read here, apart from Decode, and need the hex form made just above.
  ReadRecordCounts(FModelType, FHexHeader, Header);
  // Without an owner the model stays mtNotSet, so the header is not decoded and IsValidHeader
  // stays false.
  if (FModelType != mtNotSet) IsValidHeader = Decode() && !ModeName().empty();
}

TReceipt::~TReceipt() {
  while (!FLines.empty())
    FLines.pop_back();
  FOwner = nullptr;
}

void TReceipt::SetModelType(TModelType model) {
  FModelType = model;
  if (FOwner != nullptr) FOwner->SetOwnerModelType(model);
  // Must follow the change of FModelType and precede the loop, so that the lines are analysed
  // against the header as decoded for the new model.
  UpdateHeader();
  for (TLineBuffer& line : FLines)
    line.Analyse();
}

void TReceipt::SetModelName(const std::string& name) {
  FModelName = name;
  if (FOwner != nullptr) FOwner->SetOwnerModelName(name);
}

void TReceipt::AddPrintImageLine(std::string_view aLine, bool FIsLineData) {
  if (Header.RecData == 2) {
    // When a record holds both marks, "+++" wins.
    if (aLine.find("+++") != std::string_view::npos) {
      IsSupervisorSignOnOff = 1;
    } else if (aLine.find("---") != std::string_view::npos) {
      IsSupervisorSignOnOff = 2;
    }
  }
  TLineBuffer line(this, aLine);
  line.IsLineDataRecord = FIsLineData;
  // The line is not in FLines yet, so during its analysis LastItem() still returns the line before
  // it.
  if (!FIsLineData) line.Analyse();
  line.ForgetHexLine();
  // A shorter record gives a shorter head, which cannot equal the 11-byte titles.
  const std::string_view head = aLine.substr(0, 11);
  if (line.datacode() == 0x7071 || head == kTlogVoll || head == kTlogFull) FTlogfull = true;
  FLines.push_back(std::move(line));
}

void TReceipt::ReNumberLines() {
  int32_t counter = 1;
  for (TLineBuffer& line : FLines) {
    // Lines that are not printable use up no number and keep the LineNumber they had.
    if (line.IsPrintable()) line.LineNumber = counter++;
  }
}

TLineBuffer* TReceipt::LineAt(int i) {
  return i >= 0 && i < LineCount() ? &FLines[static_cast<size_t>(i)] : nullptr;
}

const TLineBuffer* TReceipt::LineAt(int i) const {
  return i >= 0 && i < LineCount() ? &FLines[static_cast<size_t>(i)] : nullptr;
}

TLineBuffer* TReceipt::LastItem() {
  return FLines.empty() ? nullptr : &FLines.back();
}

TLineBuffer* TReceipt::LastItemNotFFFF() {
  for (int i = LineCount() - 1; i >= 1; --i) {
    if (FLines[static_cast<size_t>(i)].Itemcode != 0xFFFF) return &FLines[static_cast<size_t>(i)];
  }
  return nullptr;
}

void TReceipt::SetReportCancelled(bool value) {
  // Outside report mode the call is ignored, even one that would clear the flag.
  if (IsReportMode()) FReportCancelled = value;
}

void TReceipt::SetFinaliationWritten(bool value) {
  // The mode is checked only here; unlike ReportCancelled, the getter returns the stored flag
  // without testing it again.
  if (IsRegmode()) FFinalizationWritten = value;
}

}  // namespace jornavo

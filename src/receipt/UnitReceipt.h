// UnitReceipt -- one receipt of a journal file: its decoded header and its print lines.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "receipt/UnitHeader.h"
#include "receipt/UnitLineBuffer.h"
#include "receipt/UnitReceiptOwner.h"
#include "util/UnitModelType.h"

namespace jornavo {

// The trailing line-data block of a receipt, its records counted back from the receipt's last
// record (1 = the last). It is the last LineDataCount records; when the last record is the
// error-clear line "FEHLER LÖSCHEN", the block ends one record before it and that line is not
// analysed either. The walk (which records it leaves unanalysed) and UpdateLineData (which lines
// it joins) both take these bounds from here.
struct TLineDataBlock {
  int Nearest = 0;   // the block's record nearest the end (0: no block)
  int Farthest = 0;  // its first record
  // Records not to analyse as print lines: the block and whatever follows it.
  bool IsLineData(int fromEnd) const { return Nearest > 0 && fromEnd <= Farthest; }
};
TLineDataBlock LineDataBlock(int lineDataCount, bool endsWithErrorClear);
// The record holds FEHLER LÖSCHEN (error clear) in the register's character set.
bool IsErrorClearRecord(std::string_view record);

// Created by the walk for every header record, fed its print records, closed with
// UpdateLineData and ReNumberLines, then only read. Owns its lines; refers to its analyser.
class TReceipt {
 public:
  // Never fails: check IsValidHeader. `aOwner` may be null (no analyser: model not known).
  TReceipt(TReceiptOwner* aOwner, int32_t aECR, std::string_view aHeaderLine);
  ~TReceipt();
  TReceipt(const TReceipt&) = delete;
  TReceipt& operator=(const TReceipt&) = delete;

  // --- header ---
  // Decodes the header again for the current model (record counts stay).
  void UpdateHeader();
  // The name of mode number m, "MGR " + name for an unnamed m with bit 0x40; empty otherwise.
  static const std::string& HeaderModeString(int m);
  // "RESET", "ONLINE PRINTING", or HeaderModeString(Mode).
  const std::string& ModeName() const;
  const std::string& SeqNo() const { return FseqNo; }
  const std::string& HeaderLine() const { return FHeaderLine; }
  const std::string& HexHeader() const { return FHexHeader; }

  bool IsRegmode() const;
  bool IsReportMode() const;
  bool IsReset() const { return Header.Mode == 0 && Header.Date == 0; }
  bool ToConsider() const { return true; }
  bool IsPrintable() const { return true; }
  bool IsZBFModel() const { return IsZBFFamily(FModelType); }

  bool FlgRecallTransaction() const;
  bool FlgTraining() const;
  bool FlgCopyRcpt() const;
  bool FlgGCRcpt() const;
  bool FlgVIPSales() const;
  bool FlgWasteMode() const;
  bool FlgBillSeperation() const;
  bool FlgBillTransfer() const;
  bool FlgVATShift() const;
  bool FlgReOrder() const;

  // --- assembly ---
  // Appends a print record; records of the trailing line-data block are not analysed.
  void AddPrintImageLine(std::string_view aLine, bool FIsLineData);
  // Gives the item lines their article and department numbers from the line-data block.
  // Raises std::runtime_error when the block does not fit the lines or holds a bad digit.
  void UpdateLineData();
  // Numbers the printable lines 1, 2, 3 ...
  void ReNumberLines();

  TModelType ModelType() const { return FModelType; }
  // Also sets the analyser's model, decodes the header again and analyses the lines again.
  void SetModelType(TModelType model);
  const std::string& ModelName() const { return FModelName; }
  void SetModelName(const std::string& name);

  std::deque<TLineBuffer>& Items() { return FLines; }
  const std::deque<TLineBuffer>& Items() const { return FLines; }
  int LineCount() const { return static_cast<int>(FLines.size()); }
  // nullptr when there is none.
  TLineBuffer* LineAt(int i);
  const TLineBuffer* LineAt(int i) const;
  TLineBuffer* LastItem();
  // From the last line back to the second, the first whose Itemcode is not 0xFFFF.
  TLineBuffer* LastItemNotFFFF();
  TReceiptOwner* Owner() const { return FOwner; }
  int32_t ECRNumber() const { return FECRNumber; }

  bool ReportCancelled() const { return IsReportMode() && FReportCancelled; }
  void SetReportCancelled(bool value);
  bool FinaliationWritten() const { return FFinalizationWritten; }
  void SetFinaliationWritten(bool value);
  uint16_t LineDataCount() const { return Header.LineDataCount; }
  bool TlogFull() const { return FTlogfull; }

  THeader Header;
  bool IsValidHeader = false;
  bool IsCopy = false;                // set by the walk right after construction
  uint8_t IsSupervisorSignOnOff = 0;  // 0 ordinary, 1 supervisor sign-on, 2 sign-off
  std::string FwarningMsg;            // set by the walk's end check: cancelled or incomplete

 private:
  bool Decode();
  void ApplyLineDataRecords(const std::string& hex);

  std::string FHeaderLine;
  std::string FHexHeader;
  std::deque<TLineBuffer> FLines;
  int32_t FECRNumber = 0;
  TModelType FModelType = mtNotSet;
  std::string FModelName;
  TReceiptOwner* FOwner = nullptr;
  bool FReportCancelled = false;
  bool FFinalizationWritten = false;
  bool FTlogfull = false;
  std::string FseqNo;
};

}  // namespace jornavo

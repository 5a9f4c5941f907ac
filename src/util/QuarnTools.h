// QuarnTools -- the small text, number, byte and file helpers the whole engine shares.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "util/UnitDateTime.h"

namespace jornavo {

// Texts are byte strings: one char per byte, Windows-1252 or journal bytes.

// Paths and folders (the separator is the platform's, see platform::PathDelim).
std::string WithTrailingBackslash(const std::string& path);
// The folder part of a path with its trailing separator, and the name after it; a path without
// separator is all name. On Windows a drive's ":" separates too.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
void ForceFolders(const std::string& path);
bool DeleteFolderTree(const std::string& path, bool removeItself);
bool DeleteFilesInFolder(const std::string& path);
// Raises std::runtime_error("Can't AppendStringToFile \"PATH\"") after `attempts` failures.
void AppendStringToFile(const std::string& fileName, const std::string& text, bool lineBreak,
                        int attempts);
TDateTime FileDateTime(const std::string& path);

// Waiting: `seconds` cut to whole milliseconds; `handleEvents` runs the installed event pump.
void WaitWithMessages(double seconds, bool handleEvents);
// The front end installs its event pump (e.g. QCoreApplication::processEvents); default: none.
void SetEventPump(std::function<void()> pump);
// A random wait of at least 0.1 s and less than 0.6 s, in whole milliseconds, as seconds.
double RandomRetryWait();
// Tests replace the wait itself (to record retry waits without sleeping); empty = real wait.
void SetWaitHook(std::function<void(double seconds, bool handleEvents)> hook);

// Text.
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string UpperCase(const std::string& s);  // ASCII letters only
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);  // ASCII case-insensitive
std::string StripQuotes(const std::string& s);
std::string ReplaceAllIgnoreCase(const std::string& s, const std::string& oldText,
                                 const std::string& newText);
std::string PadLeft(const std::string& s, int width, char pad);
std::string RepeatString(const std::string& s, int n);
std::string RemoveTrailingChar(const std::string& s, char c);
std::string RemoveBlanks(const std::string& s);
std::string StripLeadingZeros(const std::string& s);
bool IsDigitsOnly(const std::string& s);

// Numbers and dates.
int32_t StrToIntOrZero(const std::string& s);
// The reading of StrToIntOrZero with its verdict: false (value untouched) when not a number.
bool TryStrToInt(const std::string& s, int32_t& value);
double StrToFloatOrZero(const std::string& s);
// The numbers a register prints: StrToFloatOrZero, and also the German grouped form with "."
// between groups of three digits and a decimal comma ("1.234,50", "-12.345.678,9").
double StrToAmountOrZero(const std::string& s);
std::string NormalizeDecimalSeparator(const std::string& s);
TDateTime DateFromYYYYMMDD(const std::string& s);

// Bytes and hexadecimal form.
std::string StringToHex(const std::string& s);
std::string WordToHex(uint16_t value);
int BitField(int value, int shift, int mask);
// The characters from position `start` (counting from 1) with codes 32-127 and the register's
// German letters (0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A); with `cut`, cut before three blanks.
std::string FilterPrintable(const std::string& s, int start, bool cut);
// The printable text of an article name record without a price column at its right; a run of
// blanks inside the name ("BROT   VOLLKORN") is kept.
std::string NameBeforePriceColumn(const std::string& s);

// `text` for XML or HTML content and attribute values: & < > " as entities, all else kept.
std::string MarkupEscaped(std::string_view text);

}  // namespace jornavo

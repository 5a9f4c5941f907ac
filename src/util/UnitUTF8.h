// UnitUTF8 -- Windows-1252 <-> UTF-8, and the register's German letters as Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace jornavo {

// Characters without a Windows-1252 form become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// The five undefined bytes (0x81 0x8D 0x8F 0x90 0x9D) map to U+0081 ... as C1 controls.
std::string Cp1252ToUtf8(std::string_view cp1252);
// 0x81 ü, 0x84 ä, 0x8E Ä, 0x94 ö, 0x99 Ö, 0x9A Ü -> their Windows-1252 letters; other bytes kept.
std::string RegisterToCp1252(std::string_view registerText);

}  // namespace jornavo

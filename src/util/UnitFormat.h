// UnitFormat -- printf-style formatting of byte strings, with std::string accepted for %s.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace jornavo {

namespace format_detail {
template <class T>
decltype(auto) Arg(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value.c_str();
  } else {
    return value;
  }
}
}  // namespace format_detail

// Format("Hinweis für Zeile %d: %s", 3, text): the C printf conversions (%d %s %.6d %x %.2f ...).
// std::string arguments are passed as their bytes.
template <class... Args>
std::string Format(const std::string& fmt, const Args&... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  const int size = std::snprintf(nullptr, 0, fmt.c_str(), format_detail::Arg(args)...);
  if (size <= 0) return size == 0 ? std::string() : fmt;
  std::string out(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt.c_str(), format_detail::Arg(args)...);
#pragma GCC diagnostic pop
  out.resize(static_cast<size_t>(size));
  return out;
}

}  // namespace jornavo

#pragma once
// Numbers to and from text, locale-free and exact: std::from_chars and std::to_chars, with the
// floating-point forms supplied where the standard library lacks them (the WebAssembly one).
// The stand-ins keep from_chars' strictness: no leading space, no '+', no hexadecimal, and the
// shortest text that reads back to the same value.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace grel {

// The stand-ins themselves, built everywhere so that they are tested against the standard forms.
// They read and write with the C library under the "C" locale, which is the browser's only one.
namespace charconv_detail {
template <class T>
std::from_chars_result ParseFloating(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // strtod would take these; from_chars does not.
  if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' ||
      *p == '\v')
    return {first, std::errc::invalid_argument};
  // Nor hexadecimal: "0x10" is a 0 followed by more.
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
  const std::string text(first, last);
  errno = 0;
  char* end = nullptr;
  const long double parsed = std::strtold(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  const T narrowed = static_cast<T>(parsed);
  if (errno == ERANGE || ((parsed > 0 || parsed < 0) && narrowed == 0) ||
      (parsed == parsed && parsed - parsed == 0 && narrowed - narrowed != 0))
    return {stop, std::errc::result_out_of_range};
  value = narrowed;
  return {stop, std::errc()};
}
template <class T>
std::to_chars_result FormatFloating(char* first, char* last, T value) {
  char buffer[64];
  int written = 0;
  // The fewest digits that read back to the same value.
  for (int digits = 1; digits <= 17; ++digits) {
    written = std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
    if (static_cast<T>(std::strtod(buffer, nullptr)) == value || value != value) break;
  }
  if (written < 0 || written > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, std::size_t(written));
  return {first + written, std::errc()};
}
}  // namespace charconv_detail

#if defined(__cpp_lib_to_chars)
template <class T, class... Rest>
std::from_chars_result FromChars(const char* first, const char* last, T& value, Rest... rest) {
  return std::from_chars(first, last, value, rest...);
}
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  return std::to_chars(first, last, value);
}
#else

template <class T, class... Rest>
std::from_chars_result FromChars(const char* first, const char* last, T& value, Rest... rest) {
  if constexpr (std::is_floating_point_v<T>)
    return charconv_detail::ParseFloating(first, last, value);
  else
    return std::from_chars(first, last, value, rest...);
}
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  if constexpr (std::is_floating_point_v<T>)
    return charconv_detail::FormatFloating(first, last, value);
  else
    return std::to_chars(first, last, value);
}
#endif

}  // namespace grel

#pragma once

// Fixed-size name fields of the parameter image (preset and channel names). The bytes are GBK
// (code page 936), as the device and the original program keep them: the functions here work on
// those bytes; GbkToUtf8 and Utf8ToGbk convert at the edge where a window shows or takes a text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The first n - 1 bytes, up to the first NUL, trimmed of white space at both ends.
std::string BytesToString(const std::uint8_t* p, std::size_t n);
// The same over all n bytes.
std::string FieldToString(const std::uint8_t* p, std::size_t n);
// Copies a text shorter than n bytes and fills the rest with NUL; a longer text leaves the field
// as it was and shows "char Len error!" (or its Chinese form).
void StringToField(std::uint8_t* dst, std::string_view text, std::size_t n);
// Copies at most n - 1 bytes, cut on a character boundary, and fills the rest with NUL; no
// message.
void CopyStringToField(std::uint8_t* dst, std::size_t n, std::string_view text);
bool IsBlank(std::string_view text);

// Conversions for display and entry. Bytes that are not valid GBK show as U+FFFD; characters
// that GBK cannot hold become '?'.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

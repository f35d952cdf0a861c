#pragma once

// One formatter and one reader of numbers for the whole program, with C-locale semantics whatever
// the user's locale: a value shown as "0.0dB" must never turn into "0,0dB", and a typed "0.6"
// must read as 0.6 everywhere.

#include <optional>
#include <string>
#include <string_view>

// The value with a fixed number of decimals, rounded as printf's "%.*f" rounds.
std::string FormatFixed(double value, int decimals);
// The value printed as printf's "%d".
std::string FormatInt(long long value);
// A decimal number: optional white space, sign, digits with an optional '.', optional exponent.
// Trailing text after the number is ignored; nothing readable gives no value.
std::optional<double> ParseNumber(std::string_view text);

#pragma once

// The three conversions of a numeric field, kept apart from the widget so that they can be checked
// on their own: showing a value, reading typed text when the field loses the focus, and the silent
// reading an owner triggers by asking for the value. They differ on purpose in bounds, rounding and
// in what out-of-range text does.
//
// Numbers are written and read with C-locale semantics whatever the user's locale. Where a reading
// truncates, 1e-9 is allowed first, so that a text the field showed reads back to its own value
// ("0.6ms" is code 3, not 2).

#include "NumEditMode.h"

#include <optional>
#include <string>

// What a focus-loss reading decided: the new value, and whether the field writes the value's
// text back and tells its owner.
struct FocusLossReading
{
    int value = 0;
    bool writeBack = false;
    bool operator==(const FocusLossReading&) const = default;
};

struct NumEditFormat
{
    int mode = NUMMODE_DELAY_MS;
    int minimum = 0;
    int maximum = 0;
    double step = 0.0;
    double offset = 0.0;

    // The text of value v; a mode without a show rule gives no text (the field keeps its own).
    std::optional<std::string> Show(int v) const;
    // The reading when the field loses the focus; value is the field's value before it.
    FocusLossReading ReadOnFocusLoss(const std::string& text, int value, bool edited) const;
    // The reading of an edited field when its owner asks for the value; no value means the text
    // is rejected and the value stays.
    std::optional<int> ReadSilently(const std::string& text) const;

private:
    int ClampToRange(int v) const;
    double ScaledLow() const { return minimum * step - offset; }
    double ScaledHigh() const { return maximum * step - offset; }
    int DelayValue(double ms) const;
    FocusLossReading ReadDelayOnFocusLoss(const std::string& text) const;
    FocusLossReading ReadFrequencyOnFocusLoss(const std::string& text, int value, bool edited) const;
    FocusLossReading ReadTimeOnFocusLoss(const std::string& text, int value) const;
    FocusLossReading ReadScaledOnFocusLoss(const std::string& text) const;
    std::optional<int> ReadDelaySilently(const std::string& text) const;
    std::optional<int> ReadTimeSilently(const std::string& text) const;
};

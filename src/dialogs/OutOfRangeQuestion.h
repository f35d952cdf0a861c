#pragma once

// The question a preset file with values outside their ranges asks before it loads: how many
// there are and the first of them, as the windows would name and show it, in either language.

#include "PresetCheck.h"

#include <QString>

// "CH2 gain 57701.0dB", "Source3 Music EQ4 frequency 25000Hz" / "CH2 增益 57701.0dB", ...
QString OutOfRangeValueText(const OutOfRangeValue& value, bool chinese);
// The whole question for findings that hold at least one value.
QString OutOfRangeQuestion(const RangeFindings& findings, bool chinese);

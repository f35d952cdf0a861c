#pragma once

// The parameter table: every parameter of the six output channels as text, a row per parameter
// and a column per channel, in the current language. One pure function of the model, used by the
// table window, its workbook export and its print, so all three always show the same texts.

#include <QString>

#include <array>
#include <vector>

class CKTV_Data;

struct ParameterTable
{
    static constexpr int kColumns = 7;
    static constexpr int kRows = 172;

    // "Args", "Front.Left", ... in the language of the moment the table was built.
    std::array<QString, kColumns> titles;
    // kRows rows of kColumns cells; column 0 holds the row label, columns 1..6 the channels.
    std::vector<std::array<QString, kColumns>> rows;
};

// The table of the model's six output channels, in the language g_Language; each channel's own
// delay in the main view's delay unit (CViewServices::FormatDelay).
ParameterTable BuildParameterTable(const CKTV_Data& model);

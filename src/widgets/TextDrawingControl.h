#pragma once

// A control that draws texts of its own. It tells what its next paint draws, in which font and
// where, from the same fitting the paint uses, so that whoever asks measures what the user sees.

#include "TextFit.h"

#include <vector>

class TextDrawingControl
{
public:
    virtual ~TextDrawingControl() = default;

    // Every text the next paint draws; none when it draws no text.
    virtual std::vector<FittedText> DrawnTexts() const = 0;
};

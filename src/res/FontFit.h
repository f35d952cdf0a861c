#pragma once

// The one rule by which the program makes a text smaller to fit its room: the same font, a pixel
// size at a time smaller, down to the smallest legible size. Whatever draws text (the controls'
// own painting, the numeric fields' line edits) chooses its size through here, so every text of
// the program shrinks alike and none below the same minimum.

#include <QFont>

#include <functional>

class FontFit
{
public:
    // Below an em of 8 pixels Liberation Sans's small letters are 4 pixels tall and run together
    // on the screen; no text is made smaller than that.
    static constexpr int kMinimumPixelSize = 8;

    struct Result
    {
        QFont font;
        bool fits = false; // whether fits holds for font
    };

    // The font's em in whole pixels, whether it was given in pixels or in points.
    static int PixelSize(const QFont& font);
    // font itself when fits holds for it; otherwise the largest smaller pixel size of it for which
    // fits holds; the smallest legible size when none does (a font already smaller stays as it is).
    static Result LargestFitting(const QFont& font, const std::function<bool(const QFont&)>& fits);
};

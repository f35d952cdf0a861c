/*
 * Finds the largest pixel size, from the given font downward, that passes a caller's fit test.
 */
#include "FontFit.h"

#include <QFontInfo>

int FontFit::PixelSize(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

FontFit::Result FontFit::LargestFitting(const QFont& font, const std::function<bool(const QFont&)>& fits)
{
    Result result{font, fits(font)};
    // Stops at the first size that fits; sizes below kMinimumPixelSize are never tried.
    for (int size = PixelSize(font) - 1; !result.fits && size >= kMinimumPixelSize; --size)
    {
        result.font.setPixelSize(size);
        result.fits = fits(result.font);
    }
    return result;
}

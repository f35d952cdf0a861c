#pragma once

// The program's fonts. Arial is served by Liberation Sans, which has Arial's metrics; Chinese
// characters fall back to WenQuanYi Micro Hei. Both font packages are installed by the set-up.

#include <QFont>
#include <QString>
#include <QStringList>

class ProgramFont
{
public:
    // Arial at a font height given as the device program gives it: a positive height is the cell
    // height (ascent plus descent) in pixels, a negative one the character height.
    static QFont Arial(int height, int weight = 400);
    // Arial at a size in tenths of a point.
    static QFont ArialPoints(int tenthsOfPoint, int weight = 400, bool italic = false);
    // The face for lettering in Chinese, at a pixel size.
    static QFont Chinese(int pixelSize, int weight = 400);
    // A font's cell (ascent plus descent) in whole pixels, from the face's design measures, so
    // that it is the same on every machine whatever the hinting. Liberation Sans's cell is a
    // fraction of a pixel taller than a whole number; that fraction, blank descent, is left out, so
    // Arial(14) has a cell of 14 like the font height it was asked for.
    static int CellHeight(const QFont& font);
    // The families that stand in for a face name the device program asked for.
    static QStringList FamiliesFor(const QString& face);
};

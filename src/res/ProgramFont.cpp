/*
 * Builds the program's fonts with their fallback family lists. It also converts a device-style
 * font height, where a positive value means a whole cell, to a pixel em using Liberation Sans's
 * design ascent and descent.
 */
#include "ProgramFont.h"

#include <QFontInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace
{

const QString kArialFamily = QStringLiteral("Liberation Sans");
const QString kChineseFamily = QStringLiteral("WenQuanYi Micro Hei");

// Liberation Sans, like Arial, has an ascent of 1854 and a descent of 434 units on a 2048-unit em.
constexpr int kUnitsPerEm = 2048;
constexpr int kUnitsPerCell = 1854 + 434;
// The em is 2048/2288 of a cell, about 0.895.
constexpr double kEmPerCell = static_cast<double>(kUnitsPerEm) / kUnitsPerCell;

QFont::Weight ToWeight(int weight)
{
    // A zero or negative weight means regular (400); any other weight is clamped to 100..900.
    return static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 100, 900));
}

} // namespace

QStringList ProgramFont::FamiliesFor(const QString& face)
{
    const bool sans = face.isEmpty() || face.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ||
                      face.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0;
    if (sans)
        return {kArialFamily, kChineseFamily};
    return {face, kArialFamily, kChineseFamily};
}

QFont ProgramFont::Arial(int height, int weight)
{
    QFont font;
    font.setFamilies(FamiliesFor(QStringLiteral("Arial")));
    // Arial(14) gives 14 × 0.895 = 12.53, rounded to 13 pixels; Arial(-13) gives 13 directly.
    const int pixels = height >= 0 ? static_cast<int>(std::lround(height * kEmPerCell)) : -height;
    font.setPixelSize(std::max(1, pixels));
    font.setWeight(ToWeight(weight));
    return font;
}

int ProgramFont::CellHeight(const QFont& font)
{
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Truncation drops the blank fraction: 13 × 2288 / 2048 = 14.52 becomes 14.
    return std::max(1, pixels * kUnitsPerCell / kUnitsPerEm);
}

QFont ProgramFont::ArialPoints(int tenthsOfPoint, int weight, bool italic)
{
    QFont font;
    font.setFamilies(FamiliesFor(QStringLiteral("Arial")));
    font.setPointSizeF(std::max(1, tenthsOfPoint) / 10.0);
    font.setWeight(ToWeight(weight));
    font.setItalic(italic);
    return font;
}

QFont ProgramFont::Chinese(int pixelSize, int weight)
{
    QFont font;
    // The Chinese face comes first; Liberation Sans is used only for characters it lacks.
    font.setFamilies({kChineseFamily, kArialFamily});
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(ToWeight(weight));
    return font;
}

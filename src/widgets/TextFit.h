#pragma once

// The one way the program's controls fit a text into the room they draw it in. A text that fits
// in the control's own font is drawn as it is; a wider one in a smaller size of the same font, a
// pixel at a time down to kMinimumPixelSize (FontFit's rule); one too wide even then at that size,
// cut with an elision mark, and the control then offers the whole text as its tooltip. A room may
// reach past the control's edges (a caption shifted as its picture wants): the text must still
// show whole within the control, so where it would not, it is fitted into the part of the room
// that shows. A line in a room as short as its font's cell (a list row) is fitted and placed by
// where its glyphs put ink, so that no letter is cut at its top or below its baseline.

#include "FontFit.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

#include <optional>
#include <vector>

class QHelpEvent;
class QPainter;
class QWidget;

// One text as a control draws it.
struct FittedText
{
    QString shown; // the text as drawn, perhaps elided
    QString whole; // the text the control holds
    QFont font;    // the font it is drawn in
    QRect room;    // where it is drawn, in the control's pixels
    int flags = 0; // the QPainter::drawText flags
    // Set for a line that stands on a baseline of its own (FitGlyphs): the y of that baseline, in
    // place of the vertical alignment of flags; across room it is still placed by flags.
    std::optional<int> baseline = std::nullopt;

    bool Elided() const { return shown != whole; }
    // Where the shown text's ink lies, placed in room by flags; for a line on its own baseline,
    // the band its glyphs reach, from the capitals' tops to the descenders' bottoms at least.
    QRect Ink() const;
    // Where a line on its own baseline begins: the left end of that baseline.
    QPointF Origin() const;
};

class TextFit
{
public:
    // The fitting stops at FontFit's smallest legible size and elides instead.
    static constexpr int kMinimumPixelSize = FontFit::kMinimumPixelSize;

    // The text in font, or in the largest smaller size of it that fits room; at the minimum size,
    // cut at elide with an ellipsis. One line unless flags has Qt::TextWordWrap.
    static FittedText Fit(const QString& text, const QFont& font, const QRect& room, int flags,
                          Qt::TextElideMode elide = Qt::ElideRight);
    // The same for a control of the given size, whose room may reach past its edges.
    static FittedText FitWithin(const QSize& control, const QString& text, const QFont& font,
                                const QRect& room, int flags, Qt::TextElideMode elide = Qt::ElideRight);
    // One line whose glyphs must all show inside room, from the tops of its letters to the tails
    // below its baseline (a row that the next row paints over): the size also keeps the glyphs
    // within the room's height, and the line stands on a baseline that puts them in its middle.
    static FittedText FitGlyphs(const QString& text, const QFont& font, const QRect& room, int flags,
                                Qt::TextElideMode elide = Qt::ElideRight);
    // Whether text drawn in font with flags lies within room: the width of its one line, or the
    // width and height of its wrapped lines.
    static bool Fits(const QString& text, const QFont& font, const QRect& room, int flags);
    // Draws the text with the pen the painter has, in the fitted font.
    static void Draw(QPainter& painter, const FittedText& text);
    // Gives the control the whole texts of those drawn elided as its tooltip, or none.
    static void OfferWholeTexts(QWidget& control, const std::vector<FittedText>& texts);
    // Answers a tooltip request over one of the texts a control draws (a row, a tab, a cell): its
    // whole text where it is drawn elided, nothing where it shows whole.
    static void ShowWholeTextAt(const QHelpEvent& request, const FittedText& text, QWidget* owner);
};

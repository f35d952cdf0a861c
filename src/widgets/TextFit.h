#pragma once

// The one way the program's controls fit a text into the room they draw it in. A text that fits
// in the control's own font is drawn as it is; a wider one in a smaller size of the same font, a
// pixel at a time down to kMinimumPixelSize; one too wide even then at that size, cut with an
// elision mark, and the control then offers the whole text as its tooltip. A room may reach past
// the control's edges (a caption shifted as its picture wants): the text must still show whole
// within the control, so where it would not, it is fitted into the part of the room that shows.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

#include <vector>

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

    bool Elided() const { return shown != whole; }
    // Where the shown text's ink lies, placed in room by flags.
    QRect Ink() const;
};

class TextFit
{
public:
    // Below an em of 8 pixels Liberation Sans's small letters are 4 pixels tall and run together
    // on the screen; the fitting stops there and elides instead.
    static constexpr int kMinimumPixelSize = 8;

    // The text in font, or in the largest smaller size of it that fits room; at the minimum size,
    // cut at elide with an ellipsis. One line unless flags has Qt::TextWordWrap.
    static FittedText Fit(const QString& text, const QFont& font, const QRect& room, int flags,
                          Qt::TextElideMode elide = Qt::ElideRight);
    // The same for a control of the given size, whose room may reach past its edges.
    static FittedText FitWithin(const QSize& control, const QString& text, const QFont& font,
                                const QRect& room, int flags, Qt::TextElideMode elide = Qt::ElideRight);
    // Whether text drawn in font with flags lies within room: the width of its one line, or the
    // width and height of its wrapped lines.
    static bool Fits(const QString& text, const QFont& font, const QRect& room, int flags);
    // Draws the text with the pen the painter has, in the fitted font.
    static void Draw(QPainter& painter, const FittedText& text);
    // Gives the control the whole texts of those drawn elided as its tooltip, or none.
    static void OfferWholeTexts(QWidget& control, const std::vector<FittedText>& texts);
};

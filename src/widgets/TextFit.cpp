#include "TextFit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The tooltip the fitting gave the control last, told apart from one the control was given.
constexpr const char* kOfferedTipProperty = "qadOfferedWholeTexts";

// How far a line's glyphs reach above and below its baseline, in whole pixels: at least the
// capitals' tops and the descenders' bottoms of its face, so that the lines of one font stand on
// one baseline, and further where the text's own glyphs (a Chinese character, a bracket) reach.
struct GlyphReach
{
    int above = 0;
    int below = 0;
    int Height() const { return above + below; }
};

GlyphReach Reach(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = text.isEmpty() ? QRectF() : metrics.tightBoundingRect(text);
    return {static_cast<int>(std::ceil(std::max(metrics.capHeight(), -ink.top()))),
            static_cast<int>(std::ceil(std::max(metrics.descent(), ink.bottom())))};
}

// The longest start of a wrapped text that, with the ellipsis after it, still lies within room.
QString ElideWrapped(const QString& text, const QFont& font, const QRect& room, int flags)
{
    const QString ellipsis(QChar(0x2026));
    for (qsizetype length = text.size() - 1; length > 0; --length)
    {
        const QString shown = text.left(length).trimmed() + ellipsis;
        if (TextFit::Fits(shown, font, room, flags))
            return shown;
    }
    return TextFit::Fits(ellipsis, font, room, flags) ? ellipsis : QString();
}

} // namespace

bool TextFit::Fits(const QString& text, const QFont& font, const QRect& room, int flags)
{
    const QFontMetrics metrics(font);
    if ((flags & Qt::TextWordWrap) == 0)
        return metrics.size(flags, text).width() <= room.width();
    // Wrapped lines grow downwards; a single word longer than the room still sticks out sideways.
    const QRect lines =
        metrics.boundingRect(QRect(0, 0, room.width(), std::numeric_limits<int>::max() / 2), flags, text);
    return lines.width() <= room.width() && lines.height() <= room.height();
}

FittedText TextFit::Fit(const QString& text, const QFont& font, const QRect& room, int flags,
                        Qt::TextElideMode elide)
{
    FittedText fitted{text, text, font, room, flags};
    if (text.isEmpty())
        return fitted;
    const FontFit::Result size = FontFit::LargestFitting(font, [&](const QFont& candidate)
                                                         { return Fits(text, candidate, room, flags); });
    fitted.font = size.font;
    if (size.fits)
        return fitted;
    if ((flags & Qt::TextWordWrap) != 0)
        fitted.shown = ElideWrapped(text, fitted.font, room, flags);
    else
        fitted.shown = QFontMetrics(fitted.font).elidedText(text, elide, room.width(), flags);
    return fitted;
}

FittedText TextFit::FitGlyphs(const QString& text, const QFont& font, const QRect& room, int flags,
                              Qt::TextElideMode elide)
{
    const int line =
        (flags & ~(Qt::AlignVertical_Mask | Qt::TextWordWrap)) | Qt::AlignTop | Qt::TextSingleLine;
    const FontFit::Result size = FontFit::LargestFitting(
        font, [&](const QFont& candidate)
        { return Fits(text, candidate, room, line) && Reach(text, candidate).Height() <= room.height(); });
    FittedText fitted{text, text, size.font, room, line};
    if (!Fits(text, fitted.font, room, line))
        fitted.shown = QFontMetrics(fitted.font).elidedText(text, elide, room.width(), line);
    // On a whole pixel, so that the rasteriser moves no glyph out of the room; a spare pixel goes
    // above the letters, whose capitals would otherwise stand on the room's top edge.
    const GlyphReach reach = Reach(fitted.shown, fitted.font);
    fitted.baseline = room.top() + (room.height() - reach.Height() + 1) / 2 + reach.above;
    return fitted;
}

FittedText TextFit::FitWithin(const QSize& control, const QString& text, const QFont& font, const QRect& room,
                              int flags, Qt::TextElideMode elide)
{
    const QRect inside(QPoint(0, 0), control);
    FittedText fitted = Fit(text, font, room, flags, elide);
    const QRect ink = fitted.Ink();
    if (inside.contains(room) || (ink.left() >= 0 && ink.right() <= inside.right()))
        return fitted;
    QRect shows = room;
    shows.setLeft(std::max(room.left(), 0));
    shows.setRight(std::min(room.right(), inside.right()));
    return Fit(text, font, shows, flags, elide);
}

QRect FittedText::Ink() const
{
    if (!baseline)
        return QFontMetrics(font).boundingRect(room, flags, shown);
    // A line on its own baseline is measured by its glyphs' reach, the band it was placed by.
    const QPointF origin = Origin();
    const double advance = QFontMetricsF(font).horizontalAdvance(shown);
    const GlyphReach reach = Reach(shown, font);
    return QRect(static_cast<int>(std::floor(origin.x())), *baseline - reach.above,
                 static_cast<int>(std::ceil(advance)), reach.Height());
}

QPointF FittedText::Origin() const
{
    const double advance = QFontMetricsF(font).horizontalAdvance(shown);
    double x = room.left();
    if ((flags & Qt::AlignRight) != 0)
        x = room.left() + room.width() - advance;
    else if ((flags & Qt::AlignHCenter) != 0)
        x = room.left() + (room.width() - advance) / 2;
    return QPointF(x, baseline.value_or(room.top()));
}

void TextFit::Draw(QPainter& painter, const FittedText& text)
{
    painter.setFont(text.font);
    if (text.baseline)
        painter.drawText(text.Origin(), text.shown);
    else
        painter.drawText(text.room, text.flags, text.shown);
}

void TextFit::OfferWholeTexts(QWidget& control, const std::vector<FittedText>& texts)
{
    QStringList wholes;
    for (const FittedText& text : texts)
    {
        if (text.Elided())
            wholes << text.whole;
    }
    const QString tip = wholes.join(QLatin1Char('\n'));
    // A tooltip the control was given for its own sake is never replaced.
    const QString offered = control.property(kOfferedTipProperty).toString();
    if (control.toolTip() == tip || (!control.toolTip().isEmpty() && control.toolTip() != offered))
        return;
    control.setToolTip(tip);
    control.setProperty(kOfferedTipProperty, tip);
}

void TextFit::ShowWholeTextAt(const QHelpEvent& request, const FittedText& text, QWidget* owner)
{
    if (text.Elided())
        QToolTip::showText(request.globalPos(), text.whole, owner);
    else
        QToolTip::hideText();
}

#include "TextFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace
{
// The tooltip the fitting gave the control last, told apart from one the control was given.
constexpr const char* kOfferedTipProperty = "qadOfferedWholeTexts";

int PixelSize(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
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
    if (text.isEmpty() || Fits(text, font, room, flags))
        return fitted;
    for (int size = PixelSize(font) - 1; size >= kMinimumPixelSize; --size)
    {
        fitted.font.setPixelSize(size);
        if (Fits(text, fitted.font, room, flags))
            return fitted;
    }
    if ((flags & Qt::TextWordWrap) != 0)
        fitted.shown = ElideWrapped(text, fitted.font, room, flags);
    else
        fitted.shown = QFontMetrics(fitted.font).elidedText(text, elide, room.width(), flags);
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
    return QFontMetrics(font).boundingRect(room, flags, shown);
}

void TextFit::Draw(QPainter& painter, const FittedText& text)
{
    painter.setFont(text.font);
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

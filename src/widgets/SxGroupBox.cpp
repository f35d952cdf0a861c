/*
 * Draws a frame around the widget's rect whose top line breaks for a title. Each paint fits the
 * title to the width the frame gives it (FittedToFrame), takes the gap under it from the alignment
 * (GapFor), and places the title's room in that gap (Title). It then draws the etched, double or
 * flat frame around the gap with two pens, and the title over it. The setters only store values,
 * falling back to defaults for invalid colours, alignments and frame types. TopLineY and TitleGap
 * reuse the same fitting, so callers measure what is painted.
 */
#include "SxGroupBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>

// The default line colours are the palette's Dark and Light at construction, and m_Shadow and
// m_Highlight take the same two; the disabled paint uses those. The title font starts at 100
// tenths of a point (10 point) and weight 700.
CSxGroupBox::CSxGroupBox(QWidget* parent, const QString& title)
    : QWidget(parent), m_DefaultFirst(palette().color(QPalette::Dark)),
      m_DefaultSecond(palette().color(QPalette::Light)), m_FirstLine(m_DefaultFirst),
      m_SecondLine(m_DefaultSecond), m_Shadow(m_DefaultFirst), m_Highlight(m_DefaultSecond),
      m_TitleFont(CSxLogFont(100, 700, false, "Arial").ToFont()), m_Title(title)
{
}

void CSxGroupBox::SetText(const QString& title, bool redraw)
{
    m_Title = title;
    // repaint draws at once, where the other setters schedule a paint with update.
    if (redraw)
        repaint();
}

void CSxGroupBox::SetLineColors(const QColor& first, const QColor& second, bool redraw)
{
    // Passing QColor() for first, for example, brings back the palette's Dark colour.
    m_FirstLine = first.isValid() ? first : m_DefaultFirst;
    m_SecondLine = second.isValid() ? second : m_DefaultSecond;
    if (redraw)
        update();
}

void CSxGroupBox::GetLineColors(QColor* first, QColor* second) const
{
    // Either pointer may be null; that colour is then not reported.
    if (first != nullptr)
        *first = m_FirstLine;
    if (second != nullptr)
        *second = m_SecondLine;
}

void CSxGroupBox::SetTitleColor(const QColor& colour, bool redraw)
{
    m_TitleColour = colour;
    if (redraw)
        update();
}

void CSxGroupBox::SetTitleFont(const CSxLogFont* font)
{
    // Null gives 80 tenths (8 point) at weight 400. No paint is scheduled, so the new font shows
    // at the next paint.
    m_TitleFont = font != nullptr ? font->ToFont() : CSxLogFont(80, 400, false, "MS Sans Serif").ToFont();
}

void CSxGroupBox::SetAlignment(int alignment)
{
    // Any other value, 0 for example, falls back to left alignment.
    m_Alignment = alignment == kAlignRight || alignment == kAlignCentre ? alignment : kAlignLeft;
}

void CSxGroupBox::SetTitleOffsets(int inset, int lift)
{
    m_TitleInset = inset;
    m_TitleLift = lift;
}

void CSxGroupBox::SetFrameType(int type)
{
    // Any other type falls back to etched.
    m_FrameType = type == kDouble || type == kFlat ? type : kEtched;
}

void CSxGroupBox::Refresh()
{
    // Refresh returns the frame to etched, whatever SetFrameType chose, and draws at once.
    m_FrameType = kEtched;
    repaint();
}

int CSxGroupBox::TopLineY() const
{
    // The line sits half a line of the widget's own font, not the title font, below the frame's
    // top, less one pixel: with a line height of 16 and top 0, y = 0 + 8 - 1 = 7.
    return FrameRect().top() + QFontMetrics(font()).height() / 2 - 1;
}

namespace
{
constexpr int kTitleFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
} // namespace

// The title in the width the frame has for it, from its inset to the far edge.
FittedText CSxGroupBox::FittedToFrame() const
{
    // A centred title may use the whole width; others lose the inset. Width 100 and inset 8 give
    // 92, and a negative room is clamped to 0. A wider title is drawn smaller, then elided at the
    // minimum size.
    const int room = FrameRect().width() - (m_Alignment == kAlignCentre ? 0 : m_TitleInset);
    return TextFit::Fit(m_Title, m_TitleFont, QRect(0, 0, std::max(room, 0), m_TitleLift), kTitleFlags);
}

FittedText CSxGroupBox::Title() const
{
    FittedText title = FittedToFrame();
    const auto [gapLeft, gapRight] = GapFor(title);
    // The room spans the gap and is m_TitleLift tall, ending on the top line. With the default
    // lift of 0 and AlignVCenter, the text is centred on the line itself.
    title.room = QRect(gapLeft, TopLineY() - m_TitleLift, gapRight - gapLeft, m_TitleLift);
    return title;
}

std::pair<int, int> CSxGroupBox::TitleGap() const
{
    return GapFor(FittedToFrame());
}

std::pair<int, int> CSxGroupBox::GapFor(const FittedText& title) const
{
    // Measured in the fitted font and on the shown, perhaps elided, text, so the gap matches what
    // is drawn. An empty title gives width 0 and a gap with no width, which leaves the top line
    // unbroken.
    const int titleWidth = QFontMetrics(title.font).horizontalAdvance(title.shown);
    const QRect frame = FrameRect();
    const int left = frame.x();
    const int right = frame.x() + frame.width();
    // Frame width 200, inset 8 and title width 50 give the gap [142, 192).
    if (m_Alignment == kAlignRight)
        return {right - m_TitleInset - titleWidth, right - m_TitleInset};
    if (m_Alignment == kAlignCentre)
    {
        // Counted from x = 0, not from the frame's left edge, as the frame always starts at 0.
        const int gapLeft = (frame.width() - titleWidth) / 2;
        return {gapLeft, gapLeft + titleWidth};
    }
    // Inset 8 and title width 50 give the gap [8, 58).
    return {left + m_TitleInset, left + m_TitleInset + titleWidth};
}

void CSxGroupBox::DrawEtched(QPainter& painter, const QPen& first, const QPen& second,
                             std::pair<int, int> gap) const
{
    const QRect frame = FrameRect();
    const int l = frame.x();
    const int r = frame.x() + frame.width();
    const int b = frame.y() + frame.height();
    const int w = m_LineWidth;
    const int y = TopLineY();
    const auto [gapLeft, gapRight] = gap;
    painter.setPen(first);
    // The first pen draws the outer rectangle, with its right and bottom sides pulled in by one
    // line width, starting and ending at the gap's edges.
    painter.drawPolyline(QPolygon({QPoint(gapLeft, y), QPoint(l, y), QPoint(l, b - w), QPoint(r - w, b - w),
                                   QPoint(r - w, y), QPoint(gapRight, y)}));
    painter.setPen(second);
    // The second pen runs one width inside along the top and left, then along the outer bottom and
    // right, giving the two-tone etched edge. The last line closes the inner top from the right
    // side back to the gap.
    painter.drawPolyline(QPolygon({QPoint(gapLeft, y + w), QPoint(l + w, y + w), QPoint(l + w, b - 2 * w)}));
    painter.drawPolyline(QPolygon({QPoint(l + w, b), QPoint(r, b), QPoint(r, y + w)}));
    painter.drawLine(QPoint(r - 2 * w, y + w), QPoint(gapRight, y + w));
}

void CSxGroupBox::DrawDouble(QPainter& painter, const QPen& first, const QPen& second,
                             std::pair<int, int> gap) const
{
    const QRect frame = FrameRect();
    const int l = frame.x();
    const int r = frame.x() + frame.width();
    const int b = frame.y() + frame.height();
    const int w = m_LineWidth;
    const int y = TopLineY();
    const auto [gapLeft, gapRight] = gap;
    painter.setPen(first);
    painter.drawPolyline(QPolygon(
        {QPoint(gapLeft, y), QPoint(l, y), QPoint(l, b), QPoint(r, b), QPoint(r, y), QPoint(gapRight, y)}));
    painter.setPen(second);
    // The second frame lies one line width outside the first on every side.
    painter.drawPolyline(QPolygon({QPoint(gapLeft, y - w), QPoint(l - w, y - w), QPoint(l - w, b + w),
                                   QPoint(r + w, b + w), QPoint(r + w, y - w), QPoint(gapRight, y - w)}));
}

void CSxGroupBox::DrawFlat(QPainter& painter, const QPen& first, std::pair<int, int> gap) const
{
    const QRect frame = FrameRect();
    const int l = frame.x();
    const int r = frame.x() + frame.width();
    const int b = frame.y() + frame.height();
    const int y = TopLineY();
    const auto [gapLeft, gapRight] = gap;
    painter.setPen(first);
    painter.drawPolyline(QPolygon(
        {QPoint(gapLeft, y), QPoint(l, y), QPoint(l, b), QPoint(r, b), QPoint(r, y), QPoint(gapRight, y)}));
}

void CSxGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool enabled = isEnabled();
    // A disabled widget draws with m_Shadow and m_Highlight in place of the set line colours. Flat
    // caps and mitre joins keep the corners square.
    const QPen first(enabled ? m_FirstLine : m_Shadow, m_LineWidth, Qt::SolidLine, Qt::FlatCap,
                     Qt::MiterJoin);
    const QPen second(enabled ? m_SecondLine : m_Highlight, m_LineWidth, Qt::SolidLine, Qt::FlatCap,
                      Qt::MiterJoin);
    // The title is fitted once; the frame breaks its top line under it.
    const FittedText title = Title();
    // The gap comes from the fitted room, so the frame's break and the drawn title share one
    // fitting.
    const std::pair<int, int> gap{title.room.left(), title.room.left() + title.room.width()};
    if (m_FrameType == kDouble)
        DrawDouble(painter, first, second, gap);
    else if (m_FrameType == kFlat)
        DrawFlat(painter, first, gap);
    else
        DrawEtched(painter, first, second, gap);

    // An empty or disabled title leaves only the frame, and no tooltip is offered.
    if (m_Title.isEmpty() || !enabled)
        return;
    // An elided title becomes the tooltip unless the widget carries a tooltip of its own.
    TextFit::OfferWholeTexts(*this, {title});
    painter.setPen(m_TitleColour);
    TextFit::Draw(painter, title);
}

void CSxGroupBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The line colours and whether the title shows depend on isEnabled, so a change of enabled
    // state needs a new paint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

/*
 * Holds the label's text, height, colours and alignment flags; each setter stores its value and
 * asks for a repaint, and paintEvent turns that state into a fitted caption through Caption,
 * PaintFont and PaintAlignment. Repaints cover the parent's area under the label, so nothing old
 * stays where the parent shows through.
 */
#include "FontStatic.h"

#include "ProgramFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
// SetText widens the repainted area so that text that overflowed the label goes too.
constexpr int kTextWiden = 5;
} // namespace

CFontStatic::CFontStatic(QWidget* parent) : QWidget(parent) {}

void CFontStatic::SetTextStyle(const QString& face, int height, const QColor& colour, unsigned flags)
{
    m_Face = face;
    m_FontHeight = height;
    m_TextColour = colour;
    // kNotBold is the one bit that clears a style, so flags 0 give bold, centred text. Centre
    // outranks Right, which outranks Left: kLeft | kRight gives right alignment.
    m_Bold = (flags & kNotBold) == 0;
    m_Italic = (flags & kItalic) != 0;
    m_Underline = (flags & kUnderline) != 0;
    m_StrikeOut = (flags & kStrikeOut) != 0;
    m_Further = (flags & kFurther) != 0;
    m_Centre = (flags & kCentre) != 0;
    m_Right = !m_Centre && (flags & kRight) != 0;
    m_Left = !m_Centre && !m_Right && (flags & kLeft) != 0;
    InvalidateParentArea();
}

void CFontStatic::SetBkColor(const QColor& colour)
{
    m_BackgroundColour = colour;
    m_Background = true;
    repaint();
}

void CFontStatic::SetTextColor(const QColor& colour)
{
    m_TextColour = colour;
    repaint();
    InvalidateParentArea();
}

void CFontStatic::SetText(const QString& text)
{
    m_Text = text;
    // A text that drew past the label's edges left pixels there, so five extra pixels on each side
    // are repainted too.
    InvalidateParentArea(kTextWiden);
}

void CFontStatic::SetFontSize(int height)
{
    m_FontHeight = height;
    InvalidateParentArea();
}

void CFontStatic::SetAlignLeft(bool on)
{
    m_Left = on;
}

void CFontStatic::SetAlignRight(bool on)
{
    m_Right = on;
}

void CFontStatic::InvalidateParentArea()
{
    InvalidateParentArea(0);
}

void CFontStatic::InvalidateParentArea(int widen)
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
    {
        update();
        return;
    }
    // geometry() is in the parent's coordinates, so it names the parent's pixels under the label;
    // a label without a parent repaints only itself.
    parent->update(geometry().adjusted(-widen, 0, widen, 0));
}

void CFontStatic::SetNumberFormat(int offset, const QString& suffix)
{
    m_NumberOffset = offset;
    m_NumberSuffix = suffix;
}

void CFontStatic::SetNumber(int value)
{
    // Subtracts in long long so value minus offset cannot overflow int; with offset 1 and suffix
    // "x", SetNumber(5) shows "4x".
    SetText(QString::number(static_cast<long long>(value) - m_NumberOffset) + m_NumberSuffix);
}

QFont CFontStatic::PaintFont() const
{
    return ProgramFont::Arial(m_FontHeight, 400);
}

Qt::Alignment CFontStatic::PaintAlignment() const
{
    if (m_Left)
        return Qt::AlignLeft;
    if (m_Right)
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

void CFontStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_Background)
        painter.fillRect(rect(), m_BackgroundColour);
    const FittedText caption = Caption();
    // The caption goes to TextFit before it is drawn, so a cut caption can be offered whole.
    TextFit::OfferWholeTexts(*this, {caption});
    painter.setPen(m_TextColour);
    TextFit::Draw(painter, caption);
}

FittedText CFontStatic::Caption() const
{
    const int lines = m_WordWrap ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine;
    return TextFit::Fit(m_Text, PaintFont(), rect(),
                        static_cast<int>(PaintAlignment()) | lines | Qt::TextDontClip);
}

void CFontStatic::SetWordWrap(bool on)
{
    m_WordWrap = on;
    InvalidateParentArea();
}

void CFontStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left-button release still inside the label counts, so dragging off the label cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

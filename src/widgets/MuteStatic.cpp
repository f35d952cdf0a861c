/*
 * Draws a clickable two-state label: the state picks one of two texts, text colours and background
 * colours, and a paint fills the background, fits the text into the label and draws it in the
 * chosen colour. Each setter stores its values and repaints at once. A left-button release inside
 * the label emits clicked().
 */
#include "MuteStatic.h"

#include "ProgramFont.h"

#include <QMouseEvent>
#include <QPainter>

CMuteStatic::CMuteStatic(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void CMuteStatic::SetState(int on)
{
    // Any non-zero value selects the on text and colours; GetState returns the value exactly as it
    // was given.
    m_State = on;
    repaint();
}

void CMuteStatic::SetTextColors(const QColor& on, const QColor& off)
{
    m_OnText = on;
    m_OffText = off;
    repaint();
}

void CMuteStatic::SetBkColors(const QColor& on, const QColor& off)
{
    m_OnBackground = on;
    m_OffBackground = off;
    repaint();
}

void CMuteStatic::SetTexts(const QString& on, const QString& off)
{
    m_OnLabel = on;
    m_OffLabel = off;
    repaint();
}

void CMuteStatic::SetFontStyle(int height, int weight)
{
    m_FontHeight = height;
    m_FontWeight = weight;
    repaint();
}

void CMuteStatic::SetLanguage(int language)
{
    // The two words read the same in both languages.
    m_Language = language;
    m_OnLabel = QStringLiteral("On");
    m_OffLabel = QStringLiteral("OFF");
}

QString CMuteStatic::CurrentText() const
{
    return m_State != 0 ? m_OnLabel : m_OffLabel;
}

QColor CMuteStatic::CurrentTextColor() const
{
    return m_State != 0 ? m_OnText : m_OffText;
}

QColor CMuteStatic::CurrentBkColor() const
{
    return m_State != 0 ? m_OnBackground : m_OffBackground;
}

QFont CMuteStatic::PaintFont() const
{
    return ProgramFont::Arial(m_FontHeight, m_FontWeight);
}

void CMuteStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CurrentBkColor());
    const FittedText caption = Caption();
    TextFit::OfferWholeTexts(*this, {caption});
    painter.setPen(CurrentTextColor());
    TextFit::Draw(painter, caption);
}

FittedText CMuteStatic::Caption() const
{
    // Centred on one line and not clipped, so a fitted text may still spill past the label's
    // edges.
    return TextFit::Fit(CurrentText(), PaintFont(), rect(),
                        Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip);
}

void CMuteStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A release of another button, or a press dragged off the label and released outside it, emits
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

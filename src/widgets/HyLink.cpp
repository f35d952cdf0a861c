/*
 * Paints the text fitted in the label's style and current colour, switches colour on enter and
 * leave, and opens the text as a web address on a click released inside the label.
 */
#include "HyLink.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

CHyLink::CHyLink(QWidget* parent, unsigned style) : QWidget(parent), m_Style(style)
{
    setCursor(Qt::PointingHandCursor);
}

void CHyLink::setText(const QString& text)
{
    m_Text = text;
    update();
}

void CHyLink::ResetHover()
{
    m_Hover = false;
    repaint();
}

QColor CHyLink::CurrentTextColor() const
{
    return m_Hover ? m_HoverColour : m_NormalColour;
}

QUrl CHyLink::OpenableUrl(const QString& text)
{
    // Surrounding spaces are trimmed and the scheme compared in lower case; a file: or mailto:
    // text, or one with no host, gives an empty URL.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

void CHyLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_BackgroundColour);
    painter.setPen(CurrentTextColor());
    const FittedText text = StaticTextFormat::FromStyle(m_Style).Fit(font(), rect(), m_Text);
    TextFit::OfferWholeTexts(*this, {text});
    TextFit::Draw(painter, text);
}

void CHyLink::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_Hover = true;
    repaint();
}

void CHyLink::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_Hover = false;
    repaint();
}

void CHyLink::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A release dragged off the label opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
}

void CHyLink::OnClicked()
{
    repaint();
    const QUrl url = OpenableUrl(m_Text);
    // An empty URL is the rejection, so nothing is opened then.
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

/*
 * Paints its text with no background, fitted to its rect by the format its style selects, and
 * offers the whole text as tooltip when elided.
 */
#include "TransparentStatic.h"

#include <QPainter>

CTransparentStatic::CTransparentStatic(QWidget* parent, unsigned style) : QWidget(parent), m_Style(style) {}

void CTransparentStatic::SetTextColor(const QColor& colour)
{
    m_TextColour = colour;
    update();
}

void CTransparentStatic::SetStyle(unsigned style)
{
    m_Style = style;
    update();
}

void CTransparentStatic::setText(const QString& text)
{
    m_Text = text;
    // The label draws no background, so the parent's area under it is repainted to clear the old
    // text.
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
    else
        update();
}

void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const FittedText text = Format().Fit(font(), rect(), m_Text);
    TextFit::OfferWholeTexts(*this, {text});
    painter.setPen(m_TextColour);
    TextFit::Draw(painter, text);
}

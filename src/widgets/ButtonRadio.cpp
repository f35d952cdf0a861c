/*
 * Paints a style-drawn radio button or check box with the owner's text colour and with its caption
 * fitted by TextFit into the room beside the indicator. InitStyleOption builds the style state
 * shared by sizeHint and paintEvent.
 */
#include "ButtonRadio.h"

#include "TextFit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

CButtonRadio::CButtonRadio(Kind kind, QWidget* parent) : QAbstractButton(parent), m_Kind(kind)
{
    setCheckable(true);
    // Only radios are auto-exclusive, so checking one unchecks its radio siblings; check boxes
    // toggle on their own.
    setAutoExclusive(kind == kRadio);
}

void CButtonRadio::InitStyleOption(QStyleOptionButton* option) const
{
    option->initFrom(this);
    option->text = text();
    option->state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (isDown())
        option->state |= QStyle::State_Sunken;
    // Both roles are set because a style may draw the label with either one.
    option->palette.setColor(QPalette::WindowText, m_TextColour);
    option->palette.setColor(QPalette::ButtonText, m_TextColour);
}

QSize CButtonRadio::sizeHint() const
{
    QStyleOptionButton option;
    InitStyleOption(&option);
    const QStyle::ContentsType type = m_Kind == kRadio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox;
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int indicator = style()->pixelMetric(
        m_Kind == kRadio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, this);
    const int spacing = style()->pixelMetric(m_Kind == kRadio ? QStyle::PM_RadioButtonLabelSpacing
                                                              : QStyle::PM_CheckBoxLabelSpacing,
                                             &option, this);
    // Indicator, label spacing and full text width side by side; sizeFromContents then adds the
    // style's own margins.
    const QSize contents(indicator + spacing + textSize.width(), std::max(indicator, textSize.height()));
    return style()->sizeFromContents(type, &option, contents, this);
}

void CButtonRadio::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    InitStyleOption(&option);
    // The style draws the text in the painter's font beside the indicator: in the room left there,
    // the text is fitted as every control's is.
    const QRect room = style()->subElementRect(
        m_Kind == kRadio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, this);
    // The style is given the fitted text and font so its label matches what TextFit chose.
    const FittedText fitted =
        TextFit::Fit(text(), font(), room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic);
    TextFit::OfferWholeTexts(*this, {fitted});
    option.text = fitted.shown;
    option.fontMetrics = QFontMetrics(fitted.font);
    painter.setFont(fitted.font);
    style()->drawControl(m_Kind == kRadio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option, &painter,
                         this);
}

bool CButtonRadio::hitButton(const QPoint& pos) const
{
    // Any point inside the widget counts as a hit, not only the indicator and label.
    return rect().contains(pos);
}

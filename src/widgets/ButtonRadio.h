#pragma once

// A radio button or check box drawn by the style that sits on a bitmap background: it paints no
// background of its own and draws its text in a colour chosen by the owner. A colour set while
// the button is shown takes effect at its next repaint, which the owner triggers.

#include <QAbstractButton>
#include <QColor>

class CButtonRadio : public QAbstractButton
{
    Q_OBJECT
public:
    enum Kind
    {
        kRadio,
        kCheckBox,
    };

    explicit CButtonRadio(Kind kind = kRadio, QWidget* parent = nullptr);

    void SetTextColor(const QColor& colour) { m_TextColour = colour; }
    QColor GetTextColor() const { return m_TextColour; }
    Kind GetKind() const { return m_Kind; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void InitStyleOption(class QStyleOptionButton* option) const;

    Kind m_Kind;
    QColor m_TextColour{0, 0, 0};
};

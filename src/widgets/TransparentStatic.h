#pragma once

// A label drawn without a background, in a settable colour, with its own font and the layout of
// its static styles (StaticTextFormat). Setting its text repaints the parent's area under it, so
// the old text goes.

#include "StaticTextFormat.h"

#include <QColor>
#include <QString>
#include <QWidget>

class CTransparentStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CTransparentStatic(QWidget* parent = nullptr, unsigned style = 0);

    void SetTextColor(const QColor& colour);
    QColor TextColor() const { return m_TextColour; }
    void SetStyle(unsigned style);
    unsigned Style() const { return m_Style; }
    StaticTextFormat Format() const { return StaticTextFormat::FromStyle(m_Style); }

    void setText(const QString& text);
    QString text() const { return m_Text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_TextColour{0, 0, 0};
    unsigned m_Style;
    QString m_Text;
};

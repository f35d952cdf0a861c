#pragma once

// A label painted in Arial of a settable height and colour, on its parent's background or on a
// solid colour. It paints with an Arial of its own height at weight 400 whatever style it was
// given; the style bits are kept for the owner. Because the parent shows through, every change
// that moves or removes pixels repaints the parent's area under the label.

#include "TextFit.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class CFontStatic : public QWidget
{
    Q_OBJECT
public:
    // Bits of SetTextStyle.
    enum StyleBits : unsigned
    {
        kNotBold = 0x01,
        kItalic = 0x02,
        kUnderline = 0x04,
        kStrikeOut = 0x08,
        kFurther = 0x10,
        kCentre = 0x20,
        kLeft = 0x40,
        kRight = 0x80,
    };

    explicit CFontStatic(QWidget* parent = nullptr);

    void SetTextStyle(const QString& face, int height, const QColor& colour, unsigned flags);
    void SetBkColor(const QColor& colour);
    void SetTextColor(const QColor& colour);
    void SetText(const QString& text);
    void SetFontSize(int height);
    void SetAlignLeft(bool on);
    void SetAlignRight(bool on);
    void InvalidateParentArea();
    void SetNumberFormat(int offset, const QString& suffix);
    void SetNumber(int value);
    // Long texts break into lines from the top of the label instead of one centred line.
    void SetWordWrap(bool on);

    QString text() const { return m_Text; }
    QColor TextColor() const { return m_TextColour; }
    int FontHeight() const { return m_FontHeight; }
    const QString& Face() const { return m_Face; }
    bool IsBold() const { return m_Bold; }
    bool IsItalic() const { return m_Italic; }
    // What the next paint uses.
    QFont PaintFont() const;
    Qt::Alignment PaintAlignment() const;
    // The text as the next paint draws it, fitted into the label.
    FittedText Caption() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void InvalidateParentArea(int widen);

    bool m_Bold = true;
    bool m_Italic = false;
    bool m_Underline = false;
    bool m_StrikeOut = false;
    bool m_Further = false;
    bool m_Background = false;
    bool m_Centre = true;
    bool m_Left = false;
    bool m_Right = false;
    bool m_WordWrap = false;
    QString m_Face = QStringLiteral("Arial");
    QColor m_TextColour{0, 0, 0};
    QColor m_BackgroundColour{255, 255, 255};
    int m_FontHeight = 14;
    int m_NumberOffset = 0;
    QString m_NumberSuffix;
    QString m_Text;
};

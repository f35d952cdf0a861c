#pragma once

// A group box whose frame is drawn in two line colours (etched, double or flat) and broken under
// a bold title placed left, right or in the centre of the top line. A disabled group box draws its
// lines in the shadow and highlight colours and shows no title.

#include "SxLogFont.h"
#include "TextFit.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class CSxGroupBox : public QWidget
{
    Q_OBJECT
public:
    enum Alignment : int
    {
        kAlignLeft = 0x100,
        kAlignRight = 0x200,
        kAlignCentre = 0x300,
    };
    enum FrameType : int
    {
        kEtched = 11,
        kDouble = 12,
        kFlat = 0x8000,
    };

    explicit CSxGroupBox(QWidget* parent = nullptr, const QString& title = QString());

    void SetText(const QString& title, bool redraw);
    QString text() const { return m_Title; }
    // An invalid colour stands for that line's default colour.
    void SetLineColors(const QColor& first, const QColor& second, bool redraw);
    void GetLineColors(QColor* first, QColor* second) const;
    void SetTitleColor(const QColor& colour, bool redraw);
    // Null gives the small default title font.
    void SetTitleFont(const CSxLogFont* font);
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_Alignment; }
    void SetTitleOffsets(int inset, int lift);
    void SetFrameType(int type);
    int GetFrameType() const { return m_FrameType; }
    void Refresh();

    // The geometry the next paint uses: the top line's y and the gap [left, right) under the
    // title in x.
    int TopLineY() const;
    std::pair<int, int> TitleGap() const;
    QFont TitleFont() const { return m_TitleFont; }
    // The title as the next paint draws it, in the gap: in the title font, or a smaller size of it
    // where the frame is narrower than the title.
    FittedText Title() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    FittedText FittedToFrame() const;
    std::pair<int, int> GapFor(const FittedText& title) const;
    void DrawEtched(QPainter& painter, const QPen& first, const QPen& second, std::pair<int, int> gap) const;
    void DrawDouble(QPainter& painter, const QPen& first, const QPen& second, std::pair<int, int> gap) const;
    void DrawFlat(QPainter& painter, const QPen& first, std::pair<int, int> gap) const;
    QRect FrameRect() const { return rect(); }

    QColor m_DefaultFirst;
    QColor m_DefaultSecond;
    QColor m_FirstLine;
    QColor m_SecondLine;
    QColor m_Shadow;
    QColor m_Highlight;
    int m_LineWidth = 1;
    QColor m_TitleColour{0, 0, 0};
    QFont m_TitleFont;
    QString m_Title;
    int m_Alignment = kAlignLeft;
    int m_TitleInset = 8;
    int m_TitleLift = 0;
    int m_FrameType = kEtched;
};

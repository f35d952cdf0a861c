#pragma once

// A two-state label ("On" / "OFF") with its own background and text colour per state, painted in
// heavy Arial; clicks reach the owner as clicked().

#include "TextFit.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class CMuteStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CMuteStatic(QWidget* parent = nullptr);

    void SetState(int on);
    int GetState() const { return m_State; }
    void SetTextColors(const QColor& on, const QColor& off);
    void SetBkColors(const QColor& on, const QColor& off);
    void SetTexts(const QString& on, const QString& off);
    void SetFontStyle(int height, int weight);
    void SetLanguage(int language);
    int Language() const { return m_Language; }

    // What the next paint shows.
    QString CurrentText() const;
    QColor CurrentTextColor() const;
    QColor CurrentBkColor() const;
    QFont PaintFont() const;
    // The state's text as the next paint draws it, fitted into the label.
    FittedText Caption() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_OnBackground{100, 105, 109};
    QColor m_OffBackground{200, 201, 205};
    QColor m_OnText{255, 255, 255};
    QColor m_OffText{255, 0, 0};
    QString m_OnLabel = QStringLiteral("On");
    QString m_OffLabel = QStringLiteral("OFF");
    int m_State = 1;
    int m_FontHeight = 16;
    int m_FontWeight = 900;
    int m_Language = 0;
};

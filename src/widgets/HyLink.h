#pragma once

// A hyperlink label: its text is a web address, shown in the normal colour and in the hover
// colour under the mouse, opened with the desktop's handler when clicked. Only http and https
// addresses are opened, so a label's text can never start a program or open a local file.

#include "StaticTextFormat.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>

class CHyLink : public QWidget
{
    Q_OBJECT
public:
    explicit CHyLink(QWidget* parent = nullptr, unsigned style = 0);

    void setText(const QString& text);
    QString text() const { return m_Text; }
    void ResetHover();
    bool IsHovering() const { return m_Hover; }
    QColor CurrentTextColor() const;
    QColor BkColor() const { return m_BackgroundColour; }

    // The address a click opens: text as an http or https URL with a host; empty otherwise.
    static QUrl OpenableUrl(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnClicked();

    bool m_Hover = false;
    QColor m_NormalColour{0, 0, 0};
    QColor m_HoverColour{255, 0, 0};
    QColor m_BackgroundColour{229, 229, 229};
    unsigned m_Style;
    QString m_Text;
};

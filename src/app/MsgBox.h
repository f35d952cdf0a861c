#pragma once

// The hidden window of the main view through which it shows the connection-failure message. It is
// created once, with the view; each message is a modal box with an OK button, during which the
// event loop (and so the link's messages) keeps running.

#include <QString>
#include <QWidget>

class CMsgBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* kWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

    CMsgBox() = default;

    // Creates the hidden window as a child of parent; a second call leaves it as it is.
    void CreateWnd(QWidget* parent);
    bool IsCreated() const { return m_Created != 0; }
    // Shows text and returns when the user has closed the box.
    void Show(QString text);
    QString LastText() const { return m_Text; }

private:
    QString m_Text;
    int m_Created = 0;
};

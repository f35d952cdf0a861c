#pragma once

// An edit that holds only digits and ASCII letters. Every way in is filtered the same: typed
// keys, pasted and dropped text and input-method text lose every other character; backspace and
// the editing keys work as usual.

#include <QLineEdit>

class CPassWordEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CPassWordEdit(QWidget* parent = nullptr);

    static bool IsAccepted(QChar character);
};

#pragma once

// An edit for a serial-number text with whole-text shortcuts: Ctrl+A selects all, Ctrl+C selects
// all and copies it, Ctrl+V pastes.

#include <QLineEdit>

class CSN_Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CSN_Edit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HandleShortcut(int key);
};

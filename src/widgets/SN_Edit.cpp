/*
 * Catches Control key presses before QLineEdit sees them and acts on the whole text for three
 * keys; every other key goes to QLineEdit unchanged.
 */
#include "SN_Edit.h"

#include <QKeyEvent>

CSN_Edit::CSN_Edit(QWidget* parent) : QLineEdit(parent) {}

bool CSN_Edit::HandleShortcut(int key)
{
    switch (key)
    {
    case Qt::Key_A:
        selectAll();
        return true;
    case Qt::Key_C:
        // Copies the whole text whatever was selected, and leaves it all selected.
        selectAll();
        copy();
        return true;
    case Qt::Key_V:
        paste();
        return true;
    default:
        return false;
    }
}

void CSN_Edit::keyPressEvent(QKeyEvent* event)
{
    // Only Control is tested, so Ctrl+Shift+C is taken the same way.
    if (event->modifiers().testFlag(Qt::ControlModifier) && HandleShortcut(event->key()))
    {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

#pragma once

// The control id of a widget: the number by which its parent and its messages know it (a preset
// button's slot, the wParam of an auto-repeat message). Kept as a property of the widget, so
// every control class and every later window reads it the same way.

class QObject;

void SetControlId(QObject* control, int id);
// 0 when none was set.
int ControlId(const QObject* control);

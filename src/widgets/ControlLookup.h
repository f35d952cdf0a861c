#pragma once

// A window's control by its id, checked for the class the caller drives it as. A template keeps
// its controls by number; after a change of the template or of a handler, an id can name a control
// of another class, or none. Driving it as the wrong class would be undefined behaviour in the
// middle of a tuning session, with values going to the amplifier from whatever memory lies there,
// so the lookup checks the class and a mismatch ends the program at once with the id, the class
// wanted and the class found.
//
// Why an end and not an exception: the fault is the program's own, never the user's or the
// device's, so nothing at run time could mend it; the lookups run in Qt's event handlers, through
// which no exception may pass; and a handler catching it on the way would leave the window half
// updated while the device link runs on. The fatal message goes to Qt's message handler (the
// standard error or the journal) and names the call at fault.

#include <QObject>
#include <QWidget>

// Ends the program: control `id` was wanted as a `wanted` and is a `found` (or does not exist when
// found is null).
[[noreturn]] void ControlLookupFailed(int id, const char* wanted, const QObject* found);

// `found`, the control the window keeps under `id` (null when none), as a T.
template <typename T> T* CheckedControl(QWidget* found, int id)
{
    if (T* control = qobject_cast<T*>(found))
        return control;
    ControlLookupFailed(id, T::staticMetaObject.className(), found);
}

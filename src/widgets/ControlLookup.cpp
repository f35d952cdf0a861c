/*
 * Ends the program through qFatal, naming the control id, the wanted class and the found class, or
 * none.
 */
#include "ControlLookup.h"

#include <QMetaObject>
#include <QtGlobal>

void ControlLookupFailed(int id, const char* wanted, const QObject* found)
{
    const char* foundClass = found != nullptr ? found->metaObject()->className() : "none";
    qFatal("control %d: wanted %s, found %s", id, wanted, foundClass);
}

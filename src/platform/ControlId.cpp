/*
 * Stores a widget's control id as a dynamic Qt property and reads it back, giving 0 for null or
 * unset.
 */
#include "ControlId.h"

#include <QObject>
#include <QVariant>

namespace
{
constexpr const char* kControlIdProperty = "qadControlId";
}

void SetControlId(QObject* control, int id)
{
    control->setProperty(kControlIdProperty, id);
}

int ControlId(const QObject* control)
{
    return control == nullptr ? 0 : control->property(kControlIdProperty).toInt();
}

#pragma once

// A path taken apart into drive, folder, name and extension. Both '\' and '/' separate folders,
// because preset paths written on the device program's platform reach this one unchanged.

#include <QString>

struct PathParts
{
    QString drive;     // "C:" or empty
    QString directory; // up to and including the last separator, after the drive
    QString name;      // without the extension
    QString extension; // with its dot, or empty

    static PathParts Split(const QString& path);
    static bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }
};

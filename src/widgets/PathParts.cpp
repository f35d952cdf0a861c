/*
 * Splits a path at its last separator, then splits the file part at its last dot.
 */
#include "PathParts.h"

PathParts PathParts::Split(const QString& path)
{
    PathParts parts;
    QString rest = path;
    // Any first character followed by ':' counts as a drive.
    if (rest.size() >= 2 && rest[1] == u':')
    {
        parts.drive = rest.left(2);
        rest = rest.mid(2);
    }
    int lastSeparator = -1;
    for (int i = 0; i < rest.size(); ++i)
        if (IsSeparator(rest[i]))
            lastSeparator = i;
    parts.directory = rest.left(lastSeparator + 1);
    const QString file = rest.mid(lastSeparator + 1);
    // Example: "C:\dir\file.tar.gz" gives "C:", "\dir\", "file.tar" and ".gz"; ".ini" gives an
    // empty name.
    const int dot = file.lastIndexOf(u'.');
    parts.name = dot < 0 ? file : file.left(dot);
    parts.extension = dot < 0 ? QString() : file.mid(dot);
    return parts;
}

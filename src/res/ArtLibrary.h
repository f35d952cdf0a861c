#pragma once

// The program's pictures by resource id. Each picture is drawn at first use and kept for the
// whole run. An id that the table does not hold gives a null image and is remembered, so that a
// test can fail on any id a window asked for in vain instead of letting it show a blank.
// Safe to call from any thread.

#include "ArtEntry.h"

#include <QImage>
#include <QSize>

#include <vector>

class ArtLibrary
{
public:
    // The row of id (as its English or its Chinese id), or null.
    static const ArtEntry* Find(int id);
    // Whether id is the Chinese twin of its row.
    static bool IsChineseId(int id);
    // The picture of id; null when the table has no such id (id 0, "none", is never recorded).
    static QImage Image(int id);
    // Draws these pictures on a thread of its own, so that the windows built meanwhile find them
    // ready; a picture asked for while it is being drawn is waited for. FinishPreparing joins
    // the threads (the program calls it before the application object goes; at the latest they
    // are joined at exit).
    static void PrepareInBackground(std::vector<int> ids);
    static void FinishPreparing();
    // The size of id's picture; empty for an unknown id.
    static QSize Size(int id);
    // Every id asked for in vain since the start or the last ForgetMissing, in ascending order.
    static std::vector<int> MissingIds();
    static void ForgetMissing();
};

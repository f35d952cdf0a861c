#pragma once

// A picture with transparency loaded by its resource id from the program's art.

#include "PngBitmap.h"

class CPngResourceBitmap : public CPngBitmap
{
public:
    // Replaces any earlier picture; false (and empty) when the program has no picture of that id.
    bool Load(int id);
    int Id() const { return m_Id; }

private:
    int m_Id = 0;
};

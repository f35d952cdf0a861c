#pragma once

// One picture with transparency, owned by its holder; empty until something is loaded.

#include <QImage>

class CPngBitmap
{
public:
    CPngBitmap() = default;
    virtual ~CPngBitmap() = default;
    CPngBitmap(const CPngBitmap&) = delete;
    CPngBitmap& operator=(const CPngBitmap&) = delete;

    const QImage& Image() const { return m_Image; }
    bool IsEmpty() const { return m_Image.isNull(); }

protected:
    QImage m_Image;
};

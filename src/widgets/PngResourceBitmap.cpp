/*
 * Loads the image from the art library and keeps the id only when an image was found.
 */
#include "PngResourceBitmap.h"

#include "ArtLibrary.h"

bool CPngResourceBitmap::Load(int id)
{
    m_Image = ArtLibrary::Image(id);
    m_Id = m_Image.isNull() ? 0 : id;
    return !m_Image.isNull();
}

/*
 * Reads the music input's record name up to its first NUL, trimmed of white space.
 */
#include "Music_InData.h"

#include "NameField.h"

CMusic_InData::CMusic_InData() : CKTV_InData(0, 60, FRAME_TYPE_MUSIC, &PresetImage::music) {}

void CMusic_InData::LoadName(const std::uint8_t* field)
{
    m_Name = FieldToString(field, kChannelNameBytes);
}

#include "ModelState.h"

#include "ChannelLinks.h"
#include "DataDefine.h"
#include "KTV_Data.h"

namespace
{
void ResetPaths()
{
    g_HidDevicePath.clear();
    g_FirmwarePath.clear();
    g_AllPresetsPath.clear();
    g_AllPresetsTitle.clear();
}
} // namespace

// Left out, as no value of the program's state:
// - g_OutChannels points at the live document's channels: the document sets it when it is made
//   and clears it when it goes, so a reset under a live document must not take it away;
// - g_SendLock is the lock the threads share, not a value;
// - the message sink belongs to whoever installed it (the program at start-up, a test that
//   records its messages);
// - g_FreqTable, g_QTable and g_DefaultOutputRecords are constants.
void ResetModelState()
{
    // Every start is in English.
    g_Language = 0;
    g_MsgLanguage = 0;
    // No device is ready until one has been read.
    g_ChangeStamp = 0;
    InitData();
    for (SceneRecord& scene : g_SceneRecords)
        scene = SceneRecord{};
    DropAllLinkGroups();
    DropAllViewLinks();
    g_SystemSettingsChanged.Set(0);
    g_SourceVolumesChanged.Set(0);
    ResetPaths();
}

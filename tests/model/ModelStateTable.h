/*
 * Builds the table that the reset tests walk. It holds every program-wide value of the model as a
 * named entry. As ChangeStampEntry shows, an entry pairs a reader that gives the value as text
 * with a changer that moves it away from its start. The reset can then be checked one value at a
 * time.
 */
#pragma once

// Every program-wide value of the model, for the tests of the resets (StartState.h).

#include "ChannelLinks.h"
#include "DataDefine.h"
#include "KTV_Data.h"
#include "StartState.h"

// Reads the stamp through Get as decimal text and changes it with Set(7). Both lambdas capture the
// stamp by reference, so it must outlive the table.
inline StateEntry ChangeStampEntry(std::string name, ChangeStamp& stamp)
{
    return {std::move(name), [&stamp] { return std::to_string(stamp.Get()); }, [&stamp] { stamp.Set(7); }};
}

inline StateTable ModelStateTable()
{
    // Passed as the third argument of the entries listed with it. The other entries leave that
    // argument at its default.
    constexpr bool kImageDefault = true;
    return {
        BytesEntry("g_CurrentPreset", g_CurrentPreset, kImageDefault),
        BytesEntry("g_PresetBanks", g_PresetBanks, kImageDefault),
        BytesEntry("g_SystemBlock", g_SystemBlock, kImageDefault),
        BytesEntry("g_SourceVolumes", g_SourceVolumes, kImageDefault),
        BytesEntry("g_LockBlock", g_LockBlock),
        BytesEntry("g_DeviceModel", g_DeviceModel),
        BytesEntry("g_ListenPositions", g_ListenPositions),
        BytesEntry("g_MixGlobalValues", g_MixGlobalValues),
        BytesEntry("g_SceneRecords", g_SceneRecords),
        BytesEntry("g_LinkGroups", g_LinkGroups),
        AtomicEntry("g_ChangeStamp", g_ChangeStamp),
        BytesEntry("g_IdentityRequest", g_IdentityRequest, kImageDefault),
        BytesEntry("g_Language", g_Language),
        BytesEntry("g_MsgLanguage", g_MsgLanguage),
        StringsEntry("g_SpeakerTypeNamesEn", g_SpeakerTypeNamesEn, kImageDefault),
        StringsEntry("g_SpeakerTypeNamesZh", g_SpeakerTypeNamesZh, kImageDefault),
        BytesEntry("g_Ch56Mode", g_Ch56Mode),
        StringEntry("g_HidDevicePath", g_HidDevicePath),
        StringEntry("g_FirmwarePath", g_FirmwarePath),
        StringEntry("g_AllPresetsPath", g_AllPresetsPath),
        StringEntry("g_AllPresetsTitle", g_AllPresetsTitle),
        BytesEntry("g_ViewLinkGroup", g_ViewLinkGroup),
        BytesEntry("g_ViewLinkMode", g_ViewLinkMode),
        ChangeStampEntry("g_SystemSettingsChanged", g_SystemSettingsChanged),
        ChangeStampEntry("g_SourceVolumesChanged", g_SourceVolumesChanged),
    };
}

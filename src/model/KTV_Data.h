#pragma once

// The root of the channel model: the effect set, the microphone and music inputs and the six
// output channels, with the operations on the whole model: link groups, clearing every stamp,
// the graph rectangle, loading from a parameter image, packing the outputs, and the change scan
// that turns the first pending change into one frame request.

#include "ChangeStamp.h"
#include "Effect_Data.h"
#include "FrameRequest.h"
#include "KTV_OutRoute.h"
#include "MIC_InData.h"
#include "Music_InData.h"
#include "ParameterRanges.h"

// Set by the main view when the master volume changes: the scan sends the settings write.
extern ChangeStamp g_SystemSettingsChanged;
// Set by the source-volume dialog: the scan sends the source volumes.
extern ChangeStamp g_SourceVolumesChanged;

// Each input route holds exactly one input.
template <typename Input> class CInputRoute
{
public:
    CInputRoute(const char* name, int index)
    {
        m_Input.SetName(name);
        m_Input.SetIndex(index);
        m_Input.InitEq(kInputBands - 1, 10, kHighestFrequencyHz);
    }
    int GetCount() const { return 1; }
    Input* GetAt(int i) { return i == 0 ? &m_Input : nullptr; }
    void LoadInput(const InputRecord& record, int i)
    {
        if (Input* input = GetAt(i))
            input->LoadRecord(record);
    }
    void StampAll(int v) { m_Input.StampAll(v); }

private:
    Input m_Input;
};
using CKTV_MicRoute = CInputRoute<CMIC_InData>;
using CKTV_MusicRoute = CInputRoute<CMusic_InData>;

class CKTV_Data
{
public:
    CKTV_Data();
    ~CKTV_Data();
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    void ResetLinkGroups();
    CEffect_Data* GetEffect() { return &m_Effect; }
    CMIC_InData* GetMicData(int i) { return m_Mic.GetAt(i); }
    CMusic_InData* GetMusicData(int i) { return m_Music.GetAt(i); }
    CKTV_OutData* GetOutData(int i) const { return m_Outputs.GetChannel(i); }

    void ClearChangeStamps(int v);
    void SetCurveRect(const GraphRect& rect);
    // Selector: the bank number of a device read (0 the live image), -1 for a file load.
    void LoadPresetImage(PresetImage& image, int selector);
    void PackOutputs();
    // Transfer thread, under g_SendLock, when the send queue is empty.
    FrameRequest SendNextChange();

private:
    FrameRequest NextOutputChange(CKTV_OutData& channel);

    CEffect_Data m_Effect;
    CKTV_MicRoute m_Mic{"Mic 1", 0};
    CKTV_MusicRoute m_Music{"Music 1", 2};
    CKTV_OutRoute m_Outputs;
};

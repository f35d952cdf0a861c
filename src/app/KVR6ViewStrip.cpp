// The master controls and the channel strips: master volume and sound, input source, the gain,
// mute, polarity and curve of each channel, and the gain shared by a view link group.

#include "KVR6View.h"

#include "BitmapSlider.h"
#include "ChannelLinks.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "FStatic.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "XPButton.h"

#include <algorithm>

// ---- Sliders --------------------------------------------------------------------------------------

int CKVR6View::OnSliderMoved(int id)
{
    // Both slider notices go through OnSliderNotice and then answer 1; the only difference is that
    // a release also moves keyboard focus.
    OnSliderNotice(id, true);
    return 1;
}

int CKVR6View::OnSliderMoving(int id)
{
    OnSliderNotice(id, false);
    return 1;
}

// Gain sliders take the ids kGainSliderFirst up to kGainSliderFirst + kOutputChannels - 1, and the
// channel is the id minus kGainSliderFirst, so the third gain slider is channel 2. Apart from the
// master slider, any other id is ignored.
void CKVR6View::OnSliderNotice(int id, bool released)
{
    if (id >= kGainSliderFirst && id < kGainSliderFirst + kOutputChannels)
    {
        OnGainSlider(id - kGainSliderFirst);
        // Focus moves to the channel's gain edit only when the slider is released. While it is
        // being dragged, focus stays where it was.
        if (released)
            ControlAs<CNumEdit>(kGainEditFirst + (id - kGainSliderFirst))->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (id != kMasterSlider)
        return;
    // The slider's value is copied into the master spin before it is stored, so both controls show
    // the same volume.
    const int volume = ControlAs<CBitmapSlider>(kMasterSlider)->GetValue();
    ControlAs<CNumSpin>(kMasterSpin)->SetPos(volume);
    StoreMasterVolume(volume);
    if (released)
        ControlAs<CNumEdit>(kMasterEdit)->setFocus(Qt::OtherFocusReason);
}

// ---- Master ---------------------------------------------------------------------------------------

// Every touch of the volume controls is an edit of the status, even with the volume unchanged.
void CKVR6View::StoreMasterVolume(int volume)
{
    // The callback sets changed, and it is read only after EditStatus returns. The on button is
    // therefore touched only when the callback actually wrote a new volume.
    bool changed = false;
    m_Connection->EditStatus(
        [&]
        {
            // An unchanged volume leaves the callback at once: no write, no device state, no
            // change stamp.
            if (volume == ReadWord(g_SystemBlock + kSysMasterVolume))
                return;
            WriteWord(g_SystemBlock + kSysMasterVolume, static_cast<std::uint16_t>(volume));
            // A new volume turns the sound on; the settings write carries both.
            g_SystemBlock[kSysDeviceState] = 1;
            // Like every edit, marked with the stamp value: nothing done while no device is read is
            // sent.
            g_SystemSettingsChanged.Set(g_ChangeStamp.load());
            changed = true;
        });
    // This matches the button to the device state of 1 that the new volume wrote inside the
    // callback.
    if (changed)
        ControlAs<CXPButton>(kMasterOn)->SetState(1);
}

// This is the reverse of the slider path: the spin's value drives the slider, then the same store
// follows.
void CKVR6View::OnMasterVolumeEdit()
{
    const int volume = ControlAs<CNumSpin>(kMasterSpin)->GetPos();
    ControlAs<CBitmapSlider>(kMasterSlider)->SetValue(volume);
    StoreMasterVolume(volume);
}

void CKVR6View::OnMasterOnButton()
{
    // Any nonzero button state becomes 0 and 0 becomes 1. The device state is written inside
    // EditStatus before the settings command is sent.
    const int on = ControlAs<CXPButton>(kMasterOn)->GetState() != 0 ? 0 : 1;
    ControlAs<CXPButton>(kMasterOn)->SetState(on);
    m_Connection->EditStatus([on] { g_SystemBlock[kSysDeviceState] = static_cast<std::uint8_t>(on); });
    SendCommand(SYS_SETTINGS, 0);
}

// ---- Gains ----------------------------------------------------------------------------------------

void CKVR6View::OnGainSlider(int channel)
{
    // The slider's new gain is compared with the model's stored gain. Only a real difference is
    // written and passed on as a delta.
    const int gain = ControlAs<CBitmapSlider>(kGainSliderFirst + channel)->GetValue();
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    const int old = out.GetGain();
    if (gain == old)
        return;
    out.SetGain(gain);
    ControlAs<CNumSpin>(kGainSpinFirst + channel)->SetPos(gain);
    // With an old gain of 10 and a new one of 14, each linked channel is raised by 4.
    PropagateGainToGroup(channel, gain - old);
}

void CKVR6View::OnOutputGainChanged(int channel)
{
    // Here the spin drives the model and the slider. Unlike the slider path, it also refreshes the
    // delay dialog's rows when that dialog is open.
    const int gain = ControlAs<CNumSpin>(kGainSpinFirst + channel)->GetPos();
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    const int old = out.GetGain();
    // A click into the field, or a value typed again, changes nothing and sends nothing.
    if (gain == old)
        return;
    out.SetGain(gain);
    ControlAs<CBitmapSlider>(kGainSliderFirst + channel)->SetValue(gain);
    PropagateGainToGroup(channel, gain - old);
    if (m_pDelayDlg)
        m_pDelayDlg->RefreshRows();
}

// Each channel that ViewLinkedTo returns gets the same delta added to its own gain, clamped to
// 0..kChannelGainMax. Its spin and slider are then updated to match.
void CKVR6View::PropagateGainToGroup(int channel, int delta)
{
    if (delta == 0)
        return;
    for (int j : ViewLinkedTo(channel))
    {
        CKTV_OutData& out = *m_pModel->GetOutData(j);
        // A linked gain of 2 with a delta of -5 becomes 0. A later +5 then gives 5, so the offset
        // between the channels is not kept past the clamp.
        const int gain = std::clamp(out.GetGain() + delta, 0, kChannelGainMax);
        out.SetGain(gain);
        ControlAs<CNumSpin>(kGainSpinFirst + j)->SetPos(gain);
        ControlAs<CBitmapSlider>(kGainSliderFirst + j)->SetValue(gain);
    }
}

// ---- Mute, polarity, curves -----------------------------------------------------------------------

void CKVR6View::ToggleMute(int channel)
{
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    // Nonzero mute becomes 0 and 0 becomes 1. The model is updated first, then the button shows
    // the new state.
    const int mute = out.GetMute() != 0 ? 0 : 1;
    out.SetMute(mute);
    ControlAs<CXPButton>(kMuteFirst + channel)->SetState(mute);
}

void CKVR6View::TogglePolarity(int channel)
{
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    const int phase = out.GetPhase() != 0 ? 0 : 1;
    out.SetPhase(phase);
    ControlAs<CXPButton>(kPolarityFirst + channel)->SetState(phase);
}

void CKVR6View::ToggleCurveLine(int channel)
{
    // The current channel's curve cannot be toggled here; only the other channels' flags flip.
    if (channel == g_CurrentChannel)
        return;
    g_CurveVisible[channel] = g_CurveVisible[channel] != 0 ? 0 : 1;
    ControlAs<CXPButton>(kCurveFirst + channel)->SetState(g_CurveVisible[channel]);
    // After the flag flips, the graph takes the new mask from CurveMask and is redrawn.
    Graph()->SetCurveVisible(CurveMask());
    Graph()->Redraw(-1);
}

// ---- Lists ----------------------------------------------------------------------------------------

void CKVR6View::OnListSelect(int listId, int index)
{
    // Each list id is routed to its own handler, and selections in unknown lists are ignored.
    switch (listId)
    {
    case kSourceListId:
        // An index outside m_SourceCodes, including a negative one, changes nothing. Otherwise the
        // list position is mapped to its source code, written into the status and sent.
        if (index < 0 || index >= static_cast<int>(m_SourceCodes.size()))
            return;
        m_Connection->EditStatus(
            [&] { g_SystemBlock[kSysInputSource] = m_SourceCodes[static_cast<std::size_t>(index)]; });
        SendCommand(SYS_SETTINGS, 0);
        return;
    case kHpFamilyList:
        OnHpFamilySelected(index);
        return;
    case kHpSlopeList:
        OnHpSlopeSelected(index);
        return;
    case kLpFamilyList:
        OnLpFamilySelected(index);
        return;
    case kLpSlopeList:
        OnLpSlopeSelected(index);
        return;
    default:
        return;
    }
}

// ---- The work area ---------------------------------------------------------------------------------

void CKVR6View::OnSettingChange()
{
    // The mode-dependent controls are updated first, then the whole window is repainted.
    UpdateModeUi();
    window()->update();
}

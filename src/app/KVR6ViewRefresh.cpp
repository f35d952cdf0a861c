// Bringing the view into line with the model, making a channel current, the product-mode set-up
// and the reactions to edits on the response graph.

#include "KVR6View.h"

#include "FontStatic.h"
#include "NumEdit.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "ChannelLinks.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "FStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "KVR6Doc.h"
#include "NameField.h"
#include "NumSpin.h"
#include "SpeakerPositions.h"
#include "TransparentStatic.h"
#include "XPButton.h"

#include <QLineEdit>

#include <algorithm>

namespace
{
constexpr int kShownNameLength = 13;

} // namespace

// Sets bit i for each channel whose curve is visible: channels 0 and 2 visible give 0b101, which
// is 5.
unsigned CKVR6View::CurveMask()
{
    unsigned mask = 0;
    for (int i = 0; i < kOutputChannels; ++i)
        if (g_CurveVisible[i] != 0)
            mask |= 1u << i;
    return mask;
}

void CKVR6View::RefreshAll()
{
    // The model pointer is taken from the document again, so every view read below uses the
    // document's current data.
    m_pModel = &GetDocument()->GetData();
    // Every refresh drops the view links.
    DropAllViewLinks();

    ControlAs<CXPButton>(kMasterOn)->SetState(g_SystemBlock[kSysDeviceState]);
    // The master volume is read as a word from the system block and goes to both the spin and the
    // slider.
    const int volume = ReadWord(g_SystemBlock + kSysMasterVolume);
    ControlAs<CNumSpin>(kMasterSpin)->SetPos(volume);
    ControlAs<CBitmapSlider>(kMasterSlider)->SetValue(volume);
    ControlAs<CComBoxBtn>(kLevelList)->SetCurSel(g_SystemBlock[4]);

    // Each channel's mute, curve, polarity and gain controls are set from its output data and
    // g_CurveVisible.
    for (int i = 0; i < kOutputChannels; ++i)
    {
        const CKTV_OutData& channel = *m_pModel->GetOutData(i);
        ControlAs<CXPButton>(kMuteFirst + i)->SetState(channel.GetMute());
        ControlAs<CXPButton>(kCurveFirst + i)->SetState(g_CurveVisible[i]);
        ControlAs<CXPButton>(kPolarityFirst + i)->SetState(channel.GetPhase());
        ControlAs<CNumSpin>(kGainSpinFirst + i)->SetPos(channel.GetGain());
        ControlAs<CBitmapSlider>(kGainSliderFirst + i)->SetValue(channel.GetGain());
    }

    RefreshPositionDelays();
    // Open editor windows show the new image too.
    if (m_pDelayDlg)
        m_pDelayDlg->RefreshRows();
    if (m_pMixDlg)
        m_pMixDlg->LoadMatrix();
    ControlAs<CComBoxBtn>(kSourceList)->SetCurSel(SourceCodeToIndex(g_SystemBlock[kSysInputSource]));
    OutputLoadChannel();
    // The current channel's curve button is forced on, whatever g_CurveVisible holds for it.
    ControlAs<CXPButton>(kCurveFirst + g_CurrentChannel)->SetState(1);
    ClearLinkSelection();
    UpdateLinkButtons();
    RefreshCrossoverControls();
    Graph()->SetCurveVisible(CurveMask());
    Graph()->Redraw(-1);
    OnPresetNamesChanged();
    RefreshRoutingButtons();
    RefreshTypeButtonTexts();
    ShowSpeakerPositionControls();
    // Selecting the current channel last brings the select buttons, the graph and the panel into
    // line with it.
    SelectChannel(g_CurrentChannel);
}

void CKVR6View::RefreshPositionDelays()
{
    for (int i = 0; i < kOutputChannels; ++i)
    {
        const std::optional<SpeakerPositions::CodeRow> row =
            SpeakerPositions::Row(SpeakerPositions::CodeOf(i));
        // A channel with no row for its speaker code, or whose row has field 0, has no delay spin,
        // so it is skipped.
        if (!row || row->field == 0)
            continue;
        ControlAs<CNumSpin>(SpeakerPositions::SpinOfField(row->field))
            ->SetPos(m_pModel->GetOutData(i)->GetDelay());
    }
}

void CKVR6View::RefreshTypeButtonTexts()
{
    // Twelve type buttons are labelled from twelve consecutive speaker codes in the system block.
    for (int i = 0; i < 12; ++i)
    {
        const int code = g_SystemBlock[kSysSpeakerCodes + i];
        ControlAs<CBitButton>(kTypeFirst + i)->setText(QString::fromStdString(SpeakerTypeName(code)));
    }
}

int CKVR6View::SourceCodeToIndex(int code) const
{
    const auto found = std::find(m_SourceCodes.begin(), m_SourceCodes.end(), code);
    // An unknown source code falls back to index 0.
    return found != m_SourceCodes.end() ? static_cast<int>(found - m_SourceCodes.begin()) : 0;
}

void CKVR6View::ShowSpeakerPositionControls()
{
    for (int k = 0; k < kPositionCount; ++k)
    {
        // Every position button and field is hidden first; they are shown again only while
        // unlocked, and only for channels with a speaker code of 1 or more and a known row.
        ControlAs<CBtnPng>(kPositionFirst + k)->hide();
        ControlAs<QWidget>(kDelayFieldFirst + k)->hide();
    }
    if (m_bUnlocked == 0)
        return;
    for (int i = 0; i < kOutputChannels; ++i)
    {
        const int code = SpeakerPositions::CodeOf(i);
        const std::optional<SpeakerPositions::CodeRow> row = SpeakerPositions::Row(code);
        if (code < 1 || !row)
            continue;
        ControlAs<CBtnPng>(row->button)->show();
        ControlAs<QWidget>(row->field)->show();
    }
}

void CKVR6View::SelectChannelIfActive(int channel)
{
    // Selection by button happens only in product modes 1 and 2.
    if (g_ProductMode == 1 || g_ProductMode == 2)
        SelectChannel(channel);
}

void CKVR6View::SelectChannel(int channel)
{
    // Channel numbers outside 0 to kOutputChannels − 1 are ignored.
    if (channel < 0 || channel >= kOutputChannels)
        return;
    for (int k = 0; k < kPositionCount; ++k)
        ControlAs<CBtnPng>(kPositionFirst + k)->SetCheck(0);
    const int old = m_CurrentChannel;
    // The old channel's curve button goes back to its stored visibility and its select button is
    // cleared before the new channel is marked.
    ControlAs<CXPButton>(kCurveFirst + old)->SetState(g_CurveVisible[old]);
    ControlAs<CXPButton>(kSelectFirst + old)->SetState(0);
    m_CurrentChannel = channel;
    if (const std::optional<SpeakerPositions::CodeRow> row =
            SpeakerPositions::Row(SpeakerPositions::CodeOf(channel));
        row && row->button != 0)
        ControlAs<CBtnPng>(row->button)->SetCheck(1);
    ControlAs<CXPButton>(kCurveFirst + channel)->SetState(1);
    ControlAs<CXPButton>(kSelectFirst + channel)->SetState(1);

    // Page 3 is the page that OnFilterParamChanged requires before it acts on graph edits.
    g_CurrentPage = 3;
    g_CurrentChannel = channel;
    m_pCurrentOut = m_pModel != nullptr ? m_pModel->GetOutData(channel) : nullptr;
    Graph()->SetCurveVisible(CurveMask());
    Graph()->SelectOutputChannel(channel);
    Graph()->SetView(CFStatic::kViewOutput);
    OutputLoadChannel();
    if (m_pOutput != nullptr)
        m_pOutput->Show(COutputDlg::kShow);
    RefreshCrossoverControls();
}

void CKVR6View::UpdateModeUi()
{
    window()->setWindowTitle(QString::fromLatin1(g_ProductTitle));
    // Bands 6 and 8 of the music data are set only when music block 0 exists.
    if (CMusic_InData* music = m_pModel->GetMusicData(0))
    {
        music->GetBand(6)->SetType(0);
        music->GetBand(8)->SetType(2);
    }
    for (int i = 0; i < kOutputChannels; ++i)
    {
        // Every channel's high-pass and low-pass slope set goes back to 0.
        m_pModel->GetOutData(i)->GetHPFilter()->SetSlopeSet(0);
        m_pModel->GetOutData(i)->GetLPFilter()->SetSlopeSet(0);
    }
    OutputRefreshModeControls(0);
    // Re-selecting the current channel has an effect only in product modes 1 and 2.
    SelectChannelIfActive(m_CurrentChannel);
    Graph()->Redraw(-1);
}

void CKVR6View::OnGraphChanged(int bandCode)
{
    OnFilterParamChanged(bandCode);
}

void CKVR6View::OnFilterParamChanged(int bandCode)
{
    if (g_CurrentPage != 3)
        return;
    CKTV_OutData* channel = m_pModel->GetOutData(g_CurrentChannel);
    // Codes 31 and 32 are the high-pass and low-pass handles, and 0 to 30 are equaliser bands; any
    // other code is ignored.
    if (bandCode == 31 || bandCode == 32)
    {
        const bool high = bandCode == 31;
        const int frequency = (high ? channel->GetHPFilter() : channel->GetLPFilter())->GetFreqHz();
        CNumSpin* spin = ControlAs<CNumSpin>(high ? kHpSpin : kLpSpin);
        // The spin's old position gives the change: a high pass dragged from 80 to 100 shifts the
        // group's high passes by 20.
        const int previous = spin->GetPos();
        spin->SetPos(frequency);
        if (high)
            ShiftGroupHighPass(frequency - previous);
        else
            ShiftGroupLowPass(frequency - previous);
        Graph()->Redraw(-1);
        return;
    }
    if (bandCode >= 0 && bandCode <= 30)
    {
        OutputUpdateBandFromGraph(bandCode);
        OnGraphBandEdited(bandCode);
    }
}

void CKVR6View::OnGraphBandEdited(int /*band*/)
{
    Graph()->Redraw(-1);
}

void CKVR6View::RefreshChannelStrip(int channel)
{
    const CKTV_OutData& out = *m_pModel->GetOutData(channel);
    ControlAs<CXPButton>(kPolarityFirst + channel)->SetState(out.GetPhase());
    ControlAs<CNumSpin>(kGainSpinFirst + channel)->SetPos(out.GetGain());
    ControlAs<CBitmapSlider>(kGainSliderFirst + channel)->SetValue(out.GetGain());
}

void CKVR6View::RefreshRoutingButtons()
{
    for (int o = 0; o < kOutputChannels; ++o)
    {
        const CKTV_OutData& channel = *m_pModel->GetOutData(o);
        for (int i = 0; i < kOutputChannels; ++i)
            ControlAs<CXPButton>(kRoutingFirst + 12 * o + i)->SetState(channel.GetMixLevel(i) != 0 ? 1 : 0);
    }
}

void CKVR6View::ClearLinkSelection()
{
    // The model's link groups are reset, and every select button except the current channel's is
    // cleared.
    m_pModel->ResetLinkGroups();
    for (int i = 0; i < kOutputChannels; ++i)
        if (i != m_CurrentChannel)
            ControlAs<CXPButton>(kSelectFirst + i)->SetState(0);
    for (int id = kCarLinkFirst; id <= kCarLinkLast; ++id)
        ControlAs<CXPButton>(id)->SetState(0);
    // The type buttons from kTypeFirst to kTypeFirst + 7, eight in all, are enabled again.
    for (int id = kTypeFirst; id <= kTypeFirst + 7; ++id)
        ControlAs<QWidget>(id)->setEnabled(true);
    ControlAs<QWidget>(kSpeakerLayout)->hide();
}

// ---- Preset names ---------------------------------------------------------------------------------

void CKVR6View::ShowPresetName(const QString& name)
{
    // Only the first 13 characters are shown, while ShowWholePresetName shows the name in full.
    ShowNameText(name.left(kShownNameLength));
}

void CKVR6View::ShowWholePresetName(const QString& name)
{
    ShowNameText(name);
}

void CKVR6View::ShowNameText(const QString& shown)
{
    ControlAs<QLineEdit>(kPresetNameField)->setText(shown);
    // The title shows the model prefix followed by the same text as the name field.
    ControlAs<CTransparentStatic>(kTitleLabel)->setText(QString::fromLatin1(g_ModelPrefix) + shown);
}

// ---- Listening positions --------------------------------------------------------------------------

void CKVR6View::ShowPositionDelays()
{
    // The current position, clamped to the last one, picks a row; each channel's delay is the word
    // at 12 × position + 2 × channel, so position 1, channel 3 reads offset 18.
    const int position = std::min<int>(g_ListenPositions[kListenCurrentByte], kListenPositions - 1);
    for (int i = 0; i < kOutputChannels; ++i)
    {
        const int delay = ReadWord(g_ListenPositions + 12 * position + 2 * i);
        ControlAs<CTransparentStatic>(kPositionDelayLabelFirst + i)->setText(FormatDelay(delay));
    }
}

void CKVR6View::SelectListeningPosition(int /*position*/, int send)
{
    // A non-zero send leaves the display as it is, and the position argument is unused because the
    // current position is read from g_ListenPositions.
    if (send != 0)
        return;
    // The position's delays go to the hidden position labels; the fields beside the speakers go
    // on showing the channels' own delays, which are the ones the device holds.
    ShowPositionDelays();
    RefreshPositionDelays();
}

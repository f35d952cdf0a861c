// Speaker positions and types: the position buttons of the car picture, the type menu with its
// greying rules, the defaults a type loads, and the delay field beside each position.

#include "KVR6View.h"

#include "SPEKDlg.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "FStatic.h"
#include "Filter.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PopupMenuPort.h"
#include "SpeakerPositions.h"

#include <set>

namespace
{
MenuEntry Submenu(const QString& text, std::vector<MenuEntry> items)
{
    MenuEntry entry;
    entry.text = text;
    entry.submenu = std::move(items);
    return entry;
}

struct Word
{
    const char* english;
    const char* chinese;
};

// The type menu: popup 2 of the English menu, popup 1 of the Chinese one, in the English popup's
// structure; the Chinese words are those of the types' Chinese names.
std::vector<MenuEntry> TypeMenu(bool chinese, int first)
{
    const auto text = [chinese](const Word& word)
    { return QString::fromUtf8(chinese ? word.chinese : word.english); };
    const auto side = [&](const Word& name, std::initializer_list<std::pair<Word, int>> items)
    {
        std::vector<MenuEntry> entries;
        for (const auto& [word, code] : items)
            entries.push_back(MenuEntry::Item(first + code, text(word)));
        return Submenu(text(name), std::move(entries));
    };
    const Word tweeter{"Tweeter", "高频"};
    const Word midrange{"Midrange", "中频"};
    const Word woofer{"Woofer", "低频"};
    const Word midTweeter{"Midrange Tweeter", "中高频"};
    const Word midWoofer{"Midrange Woofer", "中低频"};
    const Word full{"Full", "全频"};
    const Word rearWoofer{"Woofer", "中低频"};
    const Word left{"Left", "左"};
    const Word right{"Right", "右"};
    std::vector<MenuEntry> menu;
    menu.push_back(MenuEntry::Item(first + 0, text({"Empty", "空"})));
    menu.push_back(Submenu(
        text({"Front", "前"}),
        {side(left, {{tweeter, 1}, {midrange, 2}, {woofer, 3}, {midTweeter, 4}, {midWoofer, 5}, {full, 6}}),
         side(right,
              {{tweeter, 7}, {midrange, 8}, {woofer, 9}, {midTweeter, 10}, {midWoofer, 11}, {full, 12}})}));
    menu.push_back(
        Submenu(text({"Rear", "后"}), {side(left, {{tweeter, 13}, {rearWoofer, 14}, {full, 15}}),
                                       side(right, {{tweeter, 16}, {rearWoofer, 17}, {full, 18}})}));
    menu.push_back(side({"Center", "中置"}, {{tweeter, 19}, {rearWoofer, 20}, {full, 21}}));
    menu.push_back(side(
        {"Subwoofer", "超低"},
        {{{"L-Subwoofer", "左超低"}, 22}, {{"R-Subwoofer", "右超低"}, 23}, {{"Subwoofer", "超低"}, 24}}));
    return menu;
}

// Greys (and, for taken codes, checks) the items of the codes in use.
void MarkItems(std::vector<MenuEntry>& entries, int first, const std::set<int>& taken,
               const std::set<int>& greyed)
{
    for (MenuEntry& entry : entries)
    {
        MarkItems(entry.submenu, first, taken, greyed);
        if (!entry.submenu.empty() || entry.command == 0)
            continue;
        const int code = entry.command - first;
        if (code == 0)
            continue; // "Empty" is never greyed
        if (taken.count(code) != 0)
        {
            entry.enabled = false;
            entry.checked = true;
        }
        if (greyed.count(code) != 0)
            entry.enabled = false;
    }
}
} // namespace

// ---- The car picture ------------------------------------------------------------------------------

void CKVR6View::OnPositionButton(int button)
{
    const int channel = SpeakerPositions::FindChannelBySpeakerType(SpeakerPositions::CodeOfButton(button));
    if (channel >= 0)
        SelectChannelIfActive(channel);
}

// ---- The type menu --------------------------------------------------------------------------------

std::vector<MenuEntry> CKVR6View::ChannelTypeMenu(int channel) const
{
    const bool chinese = g_Language == 1;
    const int first = chinese ? ID_SPEAKER_TYPE_ZH : ID_SPEAKER_TYPE_EN;
    std::vector<MenuEntry> menu = TypeMenu(chinese, first);
    ApplyChannelTypeMenuRules(menu, channel);
    return menu;
}

void CKVR6View::ApplyChannelTypeMenuRules(std::vector<MenuEntry>& menu, int channel) const
{
    const int first = g_Language == 1 ? ID_SPEAKER_TYPE_ZH : ID_SPEAKER_TYPE_EN;
    std::set<int> taken;
    std::set<int> greyed;
    for (int i = 0; i < 8; ++i)
    {
        const int code = g_SystemBlock[kSysSpeakerCodes + i];
        if (code == 0)
            continue;
        taken.insert(code);
        if (i == channel)
            continue;
        for (int excluded : SpeakerPositions::ExcludedBy(code))
            greyed.insert(excluded);
    }
    MarkItems(menu, first, taken, greyed);
}

void CKVR6View::ShowChannelTypeMenu(int channel)
{
    if (channel != g_CurrentChannel)
        SelectChannelIfActive(channel);
    const QRect button = ScreenRect(kTypeFirst + channel);
    const QPoint at(button.left(), button.top() + button.height());
    if (const int command = RunPopupMenu(ChannelTypeMenu(channel), at, this))
        OnSpeakerTypeMenu(command);
}

void CKVR6View::OnSpeakerTypeMenu(int command)
{
    const int code = command - (g_Language == 1 ? ID_SPEAKER_TYPE_ZH : ID_SPEAKER_TYPE_EN);
    if (code < 0 || code >= SpeakerPositions::kCodes)
        return;
    g_SystemBlock[kSysSpeakerCodes + g_CurrentChannel] = static_cast<std::uint8_t>(code);
    SendCommand(SYS_SPEAKER_TYPES, 0);
    ApplySpeakerTypeDefaults(code, g_CurrentChannel);
    RefreshAll();
}

void CKVR6View::ApplySpeakerTypeDefaults(int code, int channel)
{
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    if (const std::optional<SpeakerPositions::CodeRow> row = SpeakerPositions::Row(code))
    {
        out.GetLPFilter()->SetFrequency(row->lowPass, 1);
        out.GetHPFilter()->SetFrequency(row->highPass, 1);
    }
    ApplySpeakerTypeRouting(code, channel);
}

// The mix levels of a speaker type; "Empty" and a code without a row route nothing.
void CKVR6View::ApplySpeakerTypeRouting(int code, int channel)
{
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    std::array<std::uint8_t, SpeakerPositions::kMixInputs> levels{};
    if (const std::optional<SpeakerPositions::CodeRow> row = SpeakerPositions::Row(code))
        levels = SpeakerPositions::MixLevels(row->mix);
    // Both setters take the twelve levels and store their own part of them.
    out.SetMixLow(levels.data());
    out.SetMixHigh(levels.data());
}

// The channel-type dialog: its default button gives the six outputs their default speaker types
// and routing, its empty button takes every type and all routing away, cancel changes nothing.
// Crossovers stay as they are either way.
void CKVR6View::OnChannelTypeDialog()
{
    CSPEKDlg dialog(this);
    ApplyChannelTypeChoice(dialog.DoModal());
}

void CKVR6View::ApplyChannelTypeChoice(int result)
{
    static constexpr std::array<std::uint8_t, kOutputChannels> kDefaultCodes{6, 12, 15, 18, 22, 23};
    if (result != CSPEKDlg::kDefaultButton && result != CSPEKDlg::kResultEmpty)
        return;
    const bool defaults = result == CSPEKDlg::kDefaultButton;
    for (int channel = 0; channel < kOutputChannels; ++channel)
    {
        // Code 0, "Empty", routes nothing.
        const std::uint8_t code = defaults ? kDefaultCodes[static_cast<std::size_t>(channel)] : 0;
        g_SystemBlock[kSysSpeakerCodes + channel] = code;
        ApplySpeakerTypeRouting(code, channel);
    }
    SendCommand(SYS_SPEAKER_TYPES, 0);
    RefreshAll();
}

// ---- Position delays ------------------------------------------------------------------------------

void CKVR6View::OnPositionDelayEdit(int k)
{
    const int field = kDelayFieldFirst + k;
    const int channel = SpeakerPositions::FindChannelBySpeakerType(SpeakerPositions::CodeOfField(field));
    if (channel < 0)
        return;
    const int delay = ControlAs<CNumSpin>(SpeakerPositions::SpinOfField(field))->GetPos();
    SetPositionDelay(delay, channel);
    if (channel != g_CurrentChannel)
        SelectChannelIfActive(channel);
}

void CKVR6View::SetPositionDelay(int delay, int channel)
{
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    if (delay == out.GetDelay())
        return;
    if (const std::optional<SpeakerPositions::CodeRow> row =
            SpeakerPositions::Row(SpeakerPositions::CodeOf(channel));
        row && row->field != 0)
        ControlAs<CNumSpin>(SpeakerPositions::SpinOfField(row->field))->SetPos(delay);
    out.SetDelay(delay);
    if (m_pDelayDlg)
        m_pDelayDlg->RefreshRow(channel);
}

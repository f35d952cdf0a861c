// Channel linking from the main view: the link popup under each channel's link button, joining a
// view link group with the confirmation dialog, and the copy of a reference channel's equaliser
// into the members.

#include "KVR6View.h"

#include "CH_Link_Dlg.h"
#include "ChannelLinks.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "FStatic.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "ScreenPlacement.h"
#include "XPButton.h"

#include <QDialog>

#include <algorithm>
#include <vector>

namespace
{
// The link popup's choices besides the groups 1..6: leave the group, and drop every link.
constexpr int kLeaveGroup = kNoViewLink;
// The choice that drops the links of every channel; kLeaveGroup drops only the channel whose popup
// was open.
constexpr int kClearAll = 9;
} // namespace

void CKVR6View::ClosePopup()
{
    if (ChLinkDialog* popup = m_pLinkPopup)
    {
        // The member is cleared before the popup is hidden, and deleteLater puts off the
        // destruction until control returns to the event loop.
        m_pLinkPopup = nullptr;
        popup->hide();
        popup->deleteLater();
    }
}

void CKVR6View::ShowLinkPopup(int channel)
{
    if (m_pLinkPopup)
    {
        // Whether the click came from the button that owns the open popup has to be read before
        // ClosePopup runs.
        const bool same = channel == m_PopupChannel;
        ClosePopup();
        // The same link button closes its popup.
        if (same)
            return;
    }
    m_PopupChannel = channel;
    auto* popup = new ChLinkDialog(this);
    m_pLinkPopup = popup;
    popup->SetNotifyWnd(this);
    const QWidget* button = Control(kLinkFirst + channel);
    // The popup is placed below the link button, or above it, inside the screen area available to
    // that button.
    popup->setGeometry(ScreenPlacement::BelowOrAbove(ScreenRect(kLinkFirst + channel), 0,
                                                     QSize(popup->GetWidth(), popup->GetHeight()),
                                                     ScreenPlacement::AvailableArea(button)));
    popup->show();
}

void CKVR6View::OnLinkGroupSelected(int choice)
{
    // After the popup is closed, m_PopupChannel still names the channel whose button opened it.
    ClosePopup();
    const int joining = m_PopupChannel;
    // A choice other than clear-all, leave or 1 to 6 changes no link but still refreshes the link
    // buttons.
    if (choice == kClearAll)
        DropAllViewLinks();
    else if (choice == kLeaveGroup)
        DropViewLink(joining);
    else if (choice >= 1 && choice <= 6)
        JoinGroup(joining, choice);
    UpdateLinkButtons();
}

void CKVR6View::JoinGroup(int joining, int group)
{
    const std::vector<int> members = ViewGroupMembers(group);
    // The first channel to join an empty group is linked without a dialog and with no link mode.
    if (members.empty())
    {
        g_ViewLinkGroup[joining] = static_cast<std::uint8_t>(group);
        g_ViewLinkMode[joining] = kNoViewLink;
        return;
    }
    const int first = members.front();
    // The proposed reference is the lower of the first member and the joining channel: with
    // members {3, 5}, joining channel 1 proposes 1.
    const int proposed = first < joining ? first : joining;
    // The dialog offers a choice of mode only when the group has exactly one member so far.
    const bool offerModes = members.size() == 1;
    int groupMode = kLinkOutputLevel;
    // The group's mode is the mode of the first member that has one set, and kLinkOutputLevel when
    // none has.
    for (int member : members)
        if (g_ViewLinkMode[member] != kNoViewLink)
        {
            groupMode = g_ViewLinkMode[member];
            break;
        }

    CCH_Link_Dlg dialog(this);
    dialog.m_nForm = 1;
    dialog.m_nInitOption = 0;
    dialog.m_nGroup = group;
    dialog.m_nMemberGroup = group;
    dialog.m_nChannel = joining;
    dialog.m_nRefChannel = proposed;
    dialog.m_bChoices = offerModes ? 1 : 0;
    dialog.m_nGroupMode = groupMode;
    const bool zh = g_Language == 1;
    dialog.m_strOption = {zh ? QStringLiteral("复制分频器和均衡器") : QStringLiteral("Copy crossover and EQ"),
                          zh ? QStringLiteral("复制输出音量") : QStringLiteral("Link output level"),
                          zh ? QStringLiteral("仅链接-保留两个通道的当前设置")
                             : QStringLiteral("Link only - Keep the current settings of two channels"),
                          QStringLiteral("HP / LP frequency, type, slope, polarity, all 31 EQ bands")};
    // Cancelling leaves every group and mode as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;

    // The reference is the joining channel or a member; anything else keeps the proposal.
    int reference = dialog.m_nRefChannel;
    if (reference != joining && std::find(members.begin(), members.end(), reference) == members.end())
        reference = proposed;
    g_ViewLinkGroup[joining] = static_cast<std::uint8_t>(group);
    if (offerModes)
    {
        // The dialog's option is clamped to the range from kLinkCrossoverAndEq to kLinkOnly before
        // it is stored for both channels.
        const int mode = std::clamp<int>(dialog.m_nOption, kLinkCrossoverAndEq, kLinkOnly);
        g_ViewLinkMode[joining] = static_cast<std::uint8_t>(mode);
        g_ViewLinkMode[reference] = static_cast<std::uint8_t>(mode);
        if (mode == kLinkOnly)
            return;
        // The members are read again so that they include the joining channel; each one except the
        // reference takes the mode and, under crossover and EQ, gets the reference's equaliser.
        for (int member : ViewGroupMembers(group))
        {
            if (member == reference)
                continue;
            g_ViewLinkMode[member] = static_cast<std::uint8_t>(mode);
            if (mode == kLinkCrossoverAndEq)
                CopyChannelAndRefresh(reference, member);
        }
        return;
    }
    // A further member takes the mode the dialog showed; when that couples the equaliser, the
    // reference's equaliser goes to every other member.
    g_ViewLinkMode[joining] = static_cast<std::uint8_t>(groupMode);
    if (groupMode != kLinkCrossoverAndEq)
        return;
    for (int member : ViewGroupMembers(group))
        if (member != reference)
            CopyChannelAndRefresh(reference, member);
}

void CKVR6View::CopyChannel(int source, int destination)
{
    // The destination's output data takes the source's equaliser, and only the destination's block
    // is sent.
    m_pModel->GetOutData(destination)->CopyEq(*m_pModel->GetOutData(source));
    m_Connection->SendOutputBlock(destination);
}

void CKVR6View::CopyChannelAndRefresh(int source, int destination)
{
    CopyChannel(source, destination);
    // The crossover controls and the panel reload only when the destination is the channel on
    // show; the strip and the graph refresh in every case.
    if (destination == g_CurrentChannel)
    {
        RefreshCrossoverControls();
        OutputLoadChannel();
    }
    RefreshChannelStrip(destination);
    Graph()->Redraw(-1);
}

#pragma once

// A user message of the program: a name, a number counted from WM_USER, and the window that
// handles it. Messages travel as posted Qt events (UserMessageEvent) of type QEvent::User + offset.
//
// Two messages may share a number where their receivers differ (the preset dialogs' slot menu and
// the main view's reconnect are both WM_USER + 156). Each message is therefore a constant of its
// own, compared by name, and every event carries the constant it was posted with: a receiver asks
// "is this UM_PRESET_SLOT_MENU?" (UserMessageEvent::Is), never "is this number 156?". The event
// type alone tells only the number.

#include <QEvent>
#include <QtGlobal>

#include <string_view>

// The first number free for a program's own messages; kept so that the numbers stay those the
// device program used (UM_PRESET_SLOT_MENU is 0x49C).
inline constexpr int WM_USER = 0x0400;

using WParam = quintptr;
using LParam = qintptr;

struct UserMessage
{
    std::string_view name;
    int offset = 0;
    std::string_view receiver;

    constexpr int Number() const { return WM_USER + offset; }
    constexpr QEvent::Type EventType() const { return static_cast<QEvent::Type>(QEvent::User + offset); }
    constexpr bool operator==(const UserMessage&) const = default;
};

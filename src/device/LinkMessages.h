#pragma once

// The user messages by which the device layer tells the main view what happened. Each keeps its
// name and its number, the offset from WM_USER; the program delivers them as posted events on
// the user-interface thread, tests record them. Posting never waits for the receiver.

#include <cstdint>

enum LinkMessage : int
{
    UM_PARAM_RECEIVED = 110,
    UM_ALL_PRESETS_RECEIVED = 111,
    UM_POSITION_RECEIVED = 112,
    UM_EFFECT_RECEIVED = 119,
    UM_SCENES_RECEIVED = 120,
    UM_TRANSFER_DONE = 150,
    UM_UPGRADE_STATUS = 151,
    UM_LINK_ERROR = 154,
    UM_USB_RECONNECT = 156,
    UM_REPLY_ERROR = 160,
    UM_IDENTITY_RECEIVED = 161,
    UM_PRESET_NAME_RECEIVED = 163,
    UM_DEVICE_SOURCE = 165,
    UM_DEVICE_VOLUME = 166,
    UM_DEVICE_STATE = 167,
};

class MessagePoster
{
public:
    virtual void Post(int message, std::intptr_t wParam, std::intptr_t lParam) = 0;

protected:
    ~MessagePoster() = default;
};

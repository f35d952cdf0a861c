#pragma once

// Every user message of the program, in one table. A subsystem that posts or handles a new
// message adds its constant here and to kUserMessages (the device link's messages come from
// DeviceMessages.h); the tests check that names are unique and that messages sharing a number
// have different receivers.

#include "DeviceMessages.h"
#include "UserMessage.h"

#include <array>

// Response graph.
inline constexpr UserMessage UM_GRAPH_CHANGED{"UM_GRAPH_CHANGED", 100, "graph's notify window"};

// Transfer thread and command layer to the main view: built from the one table of device messages.
#define QAD_VIEW_LINK_MESSAGE(name, offset) inline constexpr UserMessage name{#name, offset, "main view"};
QAD_DEVICE_MESSAGES(QAD_VIEW_LINK_MESSAGE)
#undef QAD_VIEW_LINK_MESSAGE

// The same messages in the order of the device table: what the device layer's numbers become.
#define QAD_VIEW_LINK_ENTRY(name, offset) name,
inline constexpr std::array kDeviceViewMessages{QAD_DEVICE_MESSAGES(QAD_VIEW_LINK_ENTRY)};

// Skinned widgets.
inline constexpr UserMessage UM_SKIN_UNCHECK{"UM_SKIN_UNCHECK", 16, "other skin buttons of the group"};
inline constexpr UserMessage UM_PRESET_SLOT_MENU{"UM_PRESET_SLOT_MENU", 156,
                                                 "open preset load or save dialog"};
inline constexpr UserMessage UM_SKIN_REPEAT{"UM_SKIN_REPEAT", 300, "parent of a skin button"};
inline constexpr UserMessage UM_BUTTON_REPEAT{"UM_BUTTON_REPEAT", 301, "parent of an XP-style button"};
inline constexpr UserMessage UM_PNGBTN_MOUSEMOVE{"UM_PNGBTN_MOUSEMOVE", 602, "parent of a PNG button"};
inline constexpr UserMessage UM_LIST_SELECT{"UM_LIST_SELECT", 802, "list button, then its parent"};

// Value controls.
inline constexpr UserMessage UM_SLIDER_TAKE_FOCUS{"UM_SLIDER_TAKE_FOCUS", 201, "bitmap slider"};
inline constexpr UserMessage UM_SLIDER_MOVING{"UM_SLIDER_MOVING", 9425, "parent of a bitmap slider"};
inline constexpr UserMessage UM_SLIDER_MOVED{"UM_SLIDER_MOVED", 9426, "parent of a bitmap slider"};

// Editor dialogs.
inline constexpr UserMessage UM_OUTPUT_ALL_BYPASS{"UM_OUTPUT_ALL_BYPASS", 300, "output editor"};
inline constexpr UserMessage UM_OUTPUT_EQ_MODE{"UM_OUTPUT_EQ_MODE", 301, "output editor"};
inline constexpr UserMessage UM_MIX_DLG_CLOSED{"UM_MIX_DLG_CLOSED", 303, "main view"};
inline constexpr UserMessage UM_DELAY_WINDOW_CLOSED{"UM_DELAY_WINDOW_CLOSED", 305, "main view"};
inline constexpr UserMessage UM_DELAY_CHANGED{"UM_DELAY_CHANGED", 309, "main view"};
inline constexpr UserMessage UM_LINK_SPARE{"UM_LINK_SPARE", 310, "main view (no handler)"};
inline constexpr UserMessage UM_LINK_GROUP_SELECTED{"UM_LINK_GROUP_SELECTED", 311, "main view"};
inline constexpr UserMessage UM_SOURCE_DLG_CLOSED{"UM_SOURCE_DLG_CLOSED", 701, "main view"};

inline constexpr std::array kUserMessages{
    UM_GRAPH_CHANGED,
    QAD_DEVICE_MESSAGES(QAD_VIEW_LINK_ENTRY) // the device link's messages
    UM_SKIN_UNCHECK,
    UM_PRESET_SLOT_MENU,
    UM_SKIN_REPEAT,
    UM_BUTTON_REPEAT,
    UM_PNGBTN_MOUSEMOVE,
    UM_LIST_SELECT,
    UM_SLIDER_TAKE_FOCUS,
    UM_SLIDER_MOVING,
    UM_SLIDER_MOVED,
    UM_OUTPUT_ALL_BYPASS,
    UM_OUTPUT_EQ_MODE,
    UM_MIX_DLG_CLOSED,
    UM_DELAY_WINDOW_CLOSED,
    UM_DELAY_CHANGED,
    UM_LINK_SPARE,
    UM_LINK_GROUP_SELECTED,
    UM_SOURCE_DLG_CLOSED,
};
#undef QAD_VIEW_LINK_ENTRY

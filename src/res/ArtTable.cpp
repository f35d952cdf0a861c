#include "ArtTable.h"

#include <array>

namespace
{

using enum ArtKind;
using enum ArtState;
using enum ArtTone;

constexpr std::array kArt{
    // Preset load dialog: the background with its two groups, the six preset buttons (their
    // captions are the preset names, drawn by the button), the load-file button and the hidden
    // button 2408.
    ArtEntry{.id = 458,
             .chineseId = 457,
             .width = 500,
             .height = 228,
             .kind = DialogPanel,
             .english = "Device presets|Computer files",
             .chinese = "设备音效|电脑文件"},
    ArtEntry{.id = 463, .width = 132, .height = 30, .kind = ButtonFace, .state = Normal},
    ArtEntry{.id = 459, .width = 132, .height = 30, .kind = ButtonFace, .state = Hover},
    ArtEntry{.id = 464, .width = 132, .height = 30, .kind = ButtonFace, .state = Pressed},
    ArtEntry{.id = 478,
             .chineseId = 475,
             .width = 96,
             .height = 26,
             .kind = ButtonFace,
             .state = Normal,
             .english = "Load",
             .chinese = "调用"},
    ArtEntry{.id = 477,
             .chineseId = 474,
             .width = 96,
             .height = 26,
             .kind = ButtonFace,
             .state = Hover,
             .english = "Load",
             .chinese = "调用"},
    ArtEntry{.id = 479,
             .chineseId = 476,
             .width = 96,
             .height = 26,
             .kind = ButtonFace,
             .state = Pressed,
             .english = "Load",
             .chinese = "调用"},
    ArtEntry{.id = 472,
             .chineseId = 469,
             .width = 96,
             .height = 26,
             .kind = ButtonFace,
             .state = Normal,
             .english = "Apply",
             .chinese = "应用"},
    ArtEntry{.id = 471,
             .chineseId = 468,
             .width = 96,
             .height = 26,
             .kind = ButtonFace,
             .state = Hover,
             .english = "Apply",
             .chinese = "应用"},
    ArtEntry{.id = 473,
             .chineseId = 470,
             .width = 96,
             .height = 26,
             .kind = ButtonFace,
             .state = Pressed,
             .english = "Apply",
             .chinese = "应用"},

    // Check marks of the preset save dialog: unticked, unticked under the mouse, ticked.
    ArtEntry{.id = 575, .width = 18, .height = 18, .kind = CheckMark, .state = Normal},
    ArtEntry{.id = 574, .width = 18, .height = 18, .kind = CheckMark, .state = Hover},
    ArtEntry{.id = 576, .width = 18, .height = 18, .kind = CheckMark, .state = Normal, .tone = Accent},

    // Close button of the mix-matrix window.
    ArtEntry{.id = 739, .width = 20, .height = 20, .kind = CloseIcon, .state = Normal},
    ArtEntry{.id = 738, .width = 20, .height = 20, .kind = CloseIcon, .state = Hover, .tone = Warning},

    // Connect button of the main view: connected (accent) and not connected, each with its
    // image under the mouse.
    ArtEntry{.id = 8743,
             .chineseId = 8741,
             .width = 96,
             .height = 28,
             .kind = ButtonFace,
             .state = Normal,
             .tone = Accent,
             .english = "Connected",
             .chinese = "已连接"},
    ArtEntry{.id = 8752,
             .chineseId = 8750,
             .width = 96,
             .height = 28,
             .kind = ButtonFace,
             .state = Hover,
             .tone = Accent,
             .english = "Connected",
             .chinese = "已连接"},
    ArtEntry{.id = 8753,
             .chineseId = 8751,
             .width = 96,
             .height = 28,
             .kind = ButtonFace,
             .state = Normal,
             .english = "Connect",
             .chinese = "连接"},
    ArtEntry{.id = 8742,
             .chineseId = 8740,
             .width = 96,
             .height = 28,
             .kind = ButtonFace,
             .state = Hover,
             .english = "Connect",
             .chinese = "连接"},

    // Band bypass buttons of the output editor: on (band active) and off, normal and hover.
    ArtEntry{.id = 8832,
             .width = 40,
             .height = 18,
             .kind = ButtonFace,
             .state = Normal,
             .tone = Accent,
             .english = "ON"},
    ArtEntry{.id = 8833,
             .width = 40,
             .height = 18,
             .kind = ButtonFace,
             .state = Hover,
             .tone = Accent,
             .english = "ON"},
    ArtEntry{.id = 8830, .width = 40, .height = 18, .kind = ButtonFace, .state = Normal, .english = "BYP"},
    ArtEntry{.id = 8831, .width = 40, .height = 18, .kind = ButtonFace, .state = Hover, .english = "BYP"},

    // Mute buttons of the main view: sound on, and muted in warning red; 547 is the master
    // button's muted hover image.
    ArtEntry{.id = 235,
             .width = 44,
             .height = 20,
             .kind = ButtonFace,
             .state = Normal,
             .tone = Accent,
             .english = "ON"},
    ArtEntry{.id = 234,
             .width = 44,
             .height = 20,
             .kind = ButtonFace,
             .state = Hover,
             .tone = Accent,
             .english = "ON"},
    ArtEntry{.id = 236,
             .width = 44,
             .height = 20,
             .kind = ButtonFace,
             .state = Normal,
             .tone = Warning,
             .english = "MUTE"},
    ArtEntry{.id = 548,
             .width = 44,
             .height = 20,
             .kind = ButtonFace,
             .state = Hover,
             .tone = Warning,
             .english = "MUTE"},
    ArtEntry{.id = 547,
             .width = 44,
             .height = 20,
             .kind = ButtonFace,
             .state = Pressed,
             .tone = Warning,
             .english = "MUTE"},
    ArtEntry{.id = 237,
             .width = 44,
             .height = 20,
             .kind = ButtonFace,
             .state = Disabled,
             .tone = Accent,
             .english = "ON"},

    // Position buttons of the car picture: small speakers (432 dark, 431 lit) and large ones
    // (434 dark, 433 lit).
    ArtEntry{.id = 432, .width = 22, .height = 22, .kind = Speaker, .state = Normal},
    ArtEntry{.id = 431, .width = 22, .height = 22, .kind = Speaker, .state = Normal, .tone = Accent},
    ArtEntry{.id = 434, .width = 30, .height = 30, .kind = Speaker, .state = Normal},
    ArtEntry{.id = 433, .width = 30, .height = 30, .kind = Speaker, .state = Normal, .tone = Accent},

    // Progress bar of the transfer popup: empty groove and full picture.
    ArtEntry{.id = 411, .width = 300, .height = 18, .kind = ProgressTrack},
    ArtEntry{.id = 410, .width = 300, .height = 18, .kind = ProgressFill, .tone = Accent},
};

} // namespace

std::span<const ArtEntry> ArtTable()
{
    return kArt;
}

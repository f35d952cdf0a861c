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

    // Band bypass buttons of the output editor: on (the band is bypassed, lit) and off (the band
    // acts), normal and hover. They are narrower than the band columns (31 pixels apart at the
    // closest), so that neighbouring buttons stand apart.
    ArtEntry{.id = 8832,
             .width = 28,
             .height = 18,
             .kind = ButtonFace,
             .state = Normal,
             .tone = Accent,
             .english = "BYP"},
    ArtEntry{.id = 8833,
             .width = 28,
             .height = 18,
             .kind = ButtonFace,
             .state = Hover,
             .tone = Accent,
             .english = "BYP"},
    ArtEntry{.id = 8830, .width = 28, .height = 18, .kind = ButtonFace, .state = Normal, .english = "BYP"},
    ArtEntry{.id = 8831, .width = 28, .height = 18, .kind = ButtonFace, .state = Hover, .english = "BYP"},

    // Mute buttons of the main view: sound on, and muted in warning red; 237 and 547 are the
    // master button's hover images, on and muted.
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
             .state = Hover,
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

    // Fader tracks and thumbs, normal and highlighted (the field beside the fader has the focus or
    // the thumb is dragged). Tracks run along their longer side; the thumb of a vertical fader is
    // wider than tall, that of a horizontal one taller than wide.
    // Main view: channel gains (vertical), master volume (horizontal), the hidden system words.
    ArtEntry{.id = 283, .width = 29, .height = 100, .kind = SliderTrack},
    ArtEntry{.id = 281, .width = 29, .height = 100, .kind = SliderTrack, .tone = Accent},
    ArtEntry{.id = 394, .width = 130, .height = 18, .kind = SliderTrack},
    ArtEntry{.id = 357, .width = 130, .height = 18, .kind = SliderTrack, .tone = Accent},
    ArtEntry{.id = 681, .width = 10, .height = 14, .kind = SliderThumb},
    ArtEntry{.id = 764, .width = 29, .height = 108, .kind = SliderTrack},
    ArtEntry{.id = 763, .width = 29, .height = 108, .kind = SliderTrack, .tone = Accent},
    // Output editor band gains and source volumes (vertical), with the shared wide thumb.
    ArtEntry{.id = 420, .width = 29, .height = 108, .kind = SliderTrack},
    ArtEntry{.id = 217, .width = 29, .height = 108, .kind = SliderTrack, .tone = Accent},
    ArtEntry{.id = 828, .width = 29, .height = 108, .kind = SliderTrack},
    ArtEntry{.id = 829, .width = 29, .height = 108, .kind = SliderTrack, .tone = Accent},
    ArtEntry{.id = 218, .width = 21, .height = 14, .kind = SliderThumb},
    ArtEntry{.id = 219, .width = 21, .height = 14, .kind = SliderThumb, .tone = Accent},
    // Mix-matrix cells and delays (horizontal), with the shared narrow thumb.
    ArtEntry{.id = 745, .width = 64, .height = 18, .kind = SliderTrack},
    ArtEntry{.id = 744, .width = 64, .height = 18, .kind = SliderTrack, .tone = Accent},
    ArtEntry{.id = 852, .width = 80, .height = 18, .kind = SliderTrack},
    ArtEntry{.id = 853, .width = 80, .height = 18, .kind = SliderTrack, .tone = Accent},
    ArtEntry{.id = 740, .width = 10, .height = 14, .kind = SliderThumb},
    ArtEntry{.id = 743, .width = 10, .height = 14, .kind = SliderThumb, .tone = Accent},

    // The watermark behind the response graph's curves.
    ArtEntry{.id = 780, .width = 460, .height = 109, .kind = Wordmark, .english = "QAD-320-PRO"},

    // The program's windows, one file each, so that a window's pictures sit together.
#include "art/MainView.inc"
#include "art/TransferDlg.inc"
#include "art/OutputDlg.inc"
#include "art/DelayDlg.inc"
#include "art/MixDlg.inc"
#include "art/CurSysDlg.inc"
#include "art/PresetDlgs.inc"
#include "art/LinkDlgs.inc"
#include "art/SystemDlgs.inc"
#include "art/DataViewDlg.inc"
};

} // namespace

std::span<const ArtEntry> ArtTable()
{
    return kArt;
}

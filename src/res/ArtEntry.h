#pragma once

// One row of the art table: a picture the program draws for itself, named by the resource id its
// callers use. A face that carries lettering exists twice, once per language, under two ids (the
// English id and its Chinese twin); a face without lettering, or with lettering that reads the same
// in both languages, has one id.

enum class ArtKind
{
    ButtonFace,    // rounded push-button face with centred lettering
    CheckMark,     // a small box; the accent tone shows it ticked
    CloseIcon,     // a cross for closing a window
    Speaker,       // round speaker seen from the front (PNG with transparency); accent = lit
    ProgressTrack, // the empty groove of a progress bar
    ProgressFill,  // the full picture of a progress bar
    DialogPanel,   // dark panel with framed groups; the lettering holds the group captions, '|'-separated
    SliderTrack,   // a fader's groove with ticks, along the picture's longer side; accent = highlighted
    SliderThumb,   // a fader's grip, its stripes across the travel; accent = highlighted
    Wordmark,      // the program's name as a faint watermark on a transparent ground
    DelayPanel,    // the delay window: title strip, six channel rows with unit captions, the car;
                   // lettering "title|ms|cm|inch"
    MixPanel,      // the mix-matrix window: title strip, channel headings, striped input rows;
                   // lettering "title|input name"
    LabelledPanel, // dark panel with texts and framed groups at given places (see ArtPainter.h)
    CarCentre,     // top view of a car with a centre speaker and one subwoofer; hover/pressed frame
    CarDualSub,    // the same car with a left and a right subwoofer
    LogoPanel,     // the program's logo on the left, a plain dark area on the right
    BandPanel,     // the output editor's ground: graphite with the band rows marked; the lettering
                   // holds the row captions and the gain scale, '|'-separated
    // A DialogPanel that also letters the labels of controls placed on it: the group captions
    // ('|'-separated), then one line per label, "x,y,text", the label's left edge and the top of
    // its 18-pixel line.
    LabelLinesPanel,
    // A popup's dark panel: its caption at the top left over a band closed by a rule, a 1 px edge.
    CaptionPanel,
    MainBackground,   // the main view's surface: bars, frames, captions ('|'-separated), the car
    MinimiseIcon,     // a bar for minimising a window
    ListFace,         // face of a drop-down list button: a rounded field with a caret at the right
    LockedBackground, // the main view's surface while the device is locked: bars and one caption
};

enum class ArtState
{
    Normal,
    Hover,
    Pressed,
    Disabled,
};

enum class ArtTone
{
    Base,    // off, idle
    Accent,  // on, checked, lit
    Warning, // muted, closing, errors
    // The colours of the six channel-link groups, wherever a link group is shown.
    Group1,
    Group2,
    Group3,
    Group4,
    Group5,
    Group6,
    Marked, // the delay window's orange for the mode shown and the channel picked, RGB(255,182,24)
    // A control that belongs to one output channel lights in that channel's
    // curve colour.
    Channel1,
    Channel2,
    Channel3,
    Channel4,
    Channel5,
    Channel6,
};

struct ArtEntry
{
    int id = 0;
    int chineseId = 0; // 0: no Chinese twin
    int width = 0;
    int height = 0;
    ArtKind kind = ArtKind::ButtonFace;
    ArtState state = ArtState::Normal;
    ArtTone tone = ArtTone::Base;
    const char* english = ""; // lettering of id (UTF-8)
    const char* chinese = ""; // lettering of chineseId (UTF-8)
};

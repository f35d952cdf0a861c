#pragma once

// What the model asks the device layer to send: the change scan and the packers write the bytes
// of a slot into the parameter image and name the frame that carries it; the frame builders of
// the device layer turn the request into bytes. So the model knows values and the image, never
// the wire format.

// Frame types: which record of the image a frame addresses.
enum FrameType : int
{
    FRAME_TYPE_MIC = 1,
    FRAME_TYPE_MUSIC = 2,
    FRAME_TYPE_OUTPUT = 3,
    FRAME_TYPE_SYSTEM = 4,
    FRAME_TYPE_STATUS_POLL = 7, // asks BuildItemFrame for the status poll
    FRAME_TYPE_EFFECT = 10,
};

// System sub-commands (the channel byte of a type 4 frame).
enum SystemCommand : int
{
    SYS_STATUS = 3,
    SYS_POSITION = 64,
    SYS_PRESET = 134,
    SYS_IDENTITY = 136,
    SYS_FACTORY_RESET = 137,
    SYS_SETTINGS = 144,
    SYS_SPEAKER_TYPES = 145,
    SYS_SOURCE_VOLUMES = 149,
    SYS_LOCK = 151,
};

struct FrameRequest
{
    enum class Kind
    {
        None,
        Item,        // one 8-byte slot of the live image: type, channel, code
        SystemWrite, // a system write: subCommand, value
    };
    Kind kind = Kind::None;
    int type = 0;
    int channel = 0;
    int code = 0;
    int subCommand = 0;
    int value = 0;

    static FrameRequest Item(int type, int channel, int code)
    {
        return {Kind::Item, type, channel, code, 0, 0};
    }
    static FrameRequest System(int subCommand, int value = 0)
    {
        return {Kind::SystemWrite, FRAME_TYPE_SYSTEM, 0, 0, subCommand, value};
    }
    static FrameRequest StatusPoll() { return Item(FRAME_TYPE_STATUS_POLL, 0, 0); }

    explicit operator bool() const { return kind != Kind::None; }
    bool operator==(const FrameRequest&) const = default;
};

#pragma once

// The display modes of a numeric field: what its integer value means and how it is written and
// read back. Only these numbers are in use; any other mode shows nothing new and reads nothing.

enum NumEditMode : int
{
    NUMMODE_DELAY_MS = 0,
    NUMMODE_DELAY_CM = 1,
    NUMMODE_DELAY_INCH = 2,
    NUMMODE_FREQUENCY = 4,
    NUMMODE_TIME_MS = 5,
    NUMMODE_FREQUENCY_HZ = 8,
    NUMMODE_SCALED = 10,
    NUMMODE_Q = 11,
    NUMMODE_SCALED_INTEGER = 13,
    NUMMODE_LEVEL_DBU = 24,
    NUMMODE_GAIN_DB = 25,
    NUMMODE_INTEGER = 32,
    NUMMODE_OFFSET_INTEGER = 33,
    NUMMODE_BLANK = 34,
};

/*
 * Scans the command line for --version and --help or -h, ignores everything else and stops at --.
 * It also builds the version line and the usage text that those flags print.
 */
#include "ProgramOptions.h"

#include "DataDefine.h"
#include "ProgramVersion.h"

#include <string_view>

ProgramOptions ReadProgramOptions(int argc, const char* const* argv)
{
    ProgramOptions options;
    // The scan starts at 1 so that the program name is never taken for an option.
    for (int i = 1; i < argc; ++i)
    {
        // A null argv entry is read as an empty string, which matches no option.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--version")
            options.version = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--")
            break;
    }
    return options;
}

std::string VersionLine()
{
    return std::string(g_ProductTitle) + " " + kProgramVersion;
}

std::string HelpText()
{
    return "Usage: qad-320-pro [--version] [--help] [Qt options]\n"
           "Tunes the amplifier over USB. With QAD_HID_SOCKET=PATH in the environment it talks to a\n"
           "simulated amplifier (qad-ampsim --socket PATH) instead.\n"
           "  --version  print the program's name and version and exit\n"
           "  --help     print this text and exit\n";
}

#pragma once

// The program's own command-line options, read before the window system is touched, so that
// --version and --help work without a display. Everything else is left to Qt (-platform and the
// like).

#include <string>

struct ProgramOptions
{
    bool version = false;
    bool help = false;
};

ProgramOptions ReadProgramOptions(int argc, const char* const* argv);

// "QAD-320-PRO 0.1.0": the program's name and version, as --version prints it.
std::string VersionLine();
std::string HelpText();

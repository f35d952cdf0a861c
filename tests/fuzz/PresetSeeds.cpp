// Writes one valid file of each kind, from the start-up image, into the folder given as the only
// argument: the fuzzer starts from files that pass the tag, length and range checks, so that its first
// mutations already reach the code behind them.

#include "DataDefine.h"
#include "KVR6Doc.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    InitData();
    g_ChangeStamp = 0;
    CKVR6Doc doc;
    doc.GetData().LoadPresetImage(g_CurrentPreset, 0);
    if (!doc.SerializePreset(folder / "start-up.dsps", FileMode::Store) ||
        !doc.SerializeAllPresets(folder / "start-up.dspa", FileMode::Store))
    {
        std::fprintf(stderr, "%s: cannot write the seed files into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}

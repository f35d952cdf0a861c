#pragma once

#include <filesystem>

// The folder the test main made for this process; XDG_RUNTIME_DIR, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and TMPDIR point into it while the tests run.
const std::filesystem::path& TestMachineStateRoot();

/*
 * Switches the process to de_DE.UTF-8 for the object's lifetime and back to the saved locale in
 * the destructor. If the system lacks that locale, it is compiled with localedef into a temporary
 * folder that LOCPATH then points at. Active reports whether the decimal point is a comma
 * afterwards.
 */
#include "GermanLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
const char* const kName = "de_DE.UTF-8";

// Compiled under a name of its own and renamed into place, so that tests running at the same time
// never see half a locale.
bool Compile(const std::filesystem::path& folder)
{
    const std::filesystem::path target = folder / kName;
    // A copy already compiled by an earlier or concurrent test process is reused.
    if (std::filesystem::exists(target / "LC_NUMERIC"))
        return true;
    std::filesystem::create_directories(folder);
    const std::filesystem::path scratch = folder / (std::string(kName) + "." + std::to_string(getpid()));
    const std::string command = "localedef -i de_DE -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
    // A failing exit status is accepted if the scratch copy still got its LC_NUMERIC.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(scratch / "LC_NUMERIC"))
        return false;
    std::error_code ignored;
    std::filesystem::rename(scratch, target, ignored);
    std::filesystem::remove_all(scratch, ignored);
    // If another process renamed its copy first, this rename fails and the scratch copy is
    // removed, but the target still exists.
    return std::filesystem::exists(target / "LC_NUMERIC");
}
} // namespace

GermanLocale::GermanLocale()
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    m_Saved = current ? current : "C";
    if (std::setlocale(LC_ALL, kName) == nullptr)
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qad-test-locales";
        if (Compile(folder))
        {
            // LOCPATH makes the next setlocale look in this folder.
            setenv("LOCPATH", folder.c_str(), 1);
            std::setlocale(LC_ALL, kName);
        }
    }
    const std::lconv* conv = std::localeconv();
    m_Active = conv && conv->decimal_point && conv->decimal_point[0] == ',';
}

GermanLocale::~GermanLocale()
{
    std::setlocale(LC_ALL, m_Saved.c_str());
}

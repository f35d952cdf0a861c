// The application of the placement tests runs on the offscreen platform given the two screens of
// TwoScreens.h (its configuration file, written to the process's own temporary folder before the
// application starts).

#include "QtTestApplication.h"
#include "TwoScreens.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string ScreenEntry(const char* name, const QRect& geometry)
{
    return std::string("{\"name\": \"") + name + "\", \"x\": " + std::to_string(geometry.x()) +
           ", \"y\": " + std::to_string(geometry.y()) + ", \"width\": " + std::to_string(geometry.width()) +
           ", \"height\": " + std::to_string(geometry.height()) +
           ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}";
}

class TwoScreensPlatform : public testing::Environment
{
public:
    void SetUp() override
    {
        const std::filesystem::path config = std::filesystem::temp_directory_path() / "two-screens.json";
        // No window frames: a window's geometry is all of it on the screen.
        std::ofstream(config) << "{\"windowFrameMargins\": false, \"screens\": ["
                              << ScreenEntry("small", kSmallScreen) << ", "
                              << ScreenEntry("wide", kWideScreen) << "]}\n";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
    }
};
} // namespace

// In this order: the platform's screens are set before the application is made.
static testing::Environment* const kScreens = testing::AddGlobalTestEnvironment(new TwoScreensPlatform);
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

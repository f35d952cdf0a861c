// The application of the tests that look at what reaches a real X server: it runs on Qt's xcb
// platform whatever the environment asks for, so that the windows are mapped, exposed and painted
// by the X server that DISPLAY names (xvfb-run starts one), as the user's are, and it looks at
// every window's first show (FirstShowApplication).

#include "FirstShowApplication.h"
#include "QtTestApplication.h"

#include <QByteArray>

#include <cstdlib>
#include <memory>

namespace
{
class XServerApplication : public QtTestApplication
{
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // Without a server no test runs, and the program says why instead of Qt aborting.
        if (display == nullptr || *display == '\0')
            GTEST_FAIL() << "these tests look at a real X server: run them under xvfb-run -a";
        qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
        QtTestApplication::SetUp();
    }

protected:
    std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) override
    {
        return std::make_unique<FirstShowApplication>(argc, argv);
    }
};
} // namespace

static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new XServerApplication);

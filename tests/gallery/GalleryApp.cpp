#include "QtTestApplication.h"

#include <cstdlib>

namespace
{
// The pictures are drawn on Qt's offscreen platform, as the tests draw them, whatever display the
// program is started on.
class OffscreenPlatform : public testing::Environment
{
public:
    void SetUp() override { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};
} // namespace

// The platform first, then the one application object of the gallery.
static testing::Environment* const kPlatform = testing::AddGlobalTestEnvironment(new OffscreenPlatform);
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

#include "QtTestApplication.h"
#include "SystemDlgTestSupport.h"

#include "LanguageSource.h"

namespace
{
// The program's language source, as main sets it.
class ProgramLanguage : public testing::Environment
{
public:
    void SetUp() override
    {
        LanguageSource::Set([] { return g_Language; });
    }
};
} // namespace

// One application object, the user's settings in a folder of the tests' own, and the language as
// the program reads it.
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);
static testing::Environment* const kSettings = testing::AddGlobalTestEnvironment(new TemporarySettings);
static testing::Environment* const kLanguage = testing::AddGlobalTestEnvironment(new ProgramLanguage);

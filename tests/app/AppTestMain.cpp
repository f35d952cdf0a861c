#include "AppStateTable.h"
#include "QtTestApplication.h"

// One application object for every test of the program's window.
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);
// After the application, which the start-up's fonts need: the program's values before any test
// ran, and as the start-up leaves them.
static testing::Environment* const kStart =
    testing::AddGlobalTestEnvironment(new StartState([] { return AppStateTable(nullptr); }, ResetAppState));

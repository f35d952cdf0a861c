#include "QtTestApplication.h"
#include "SystemDlgTestSupport.h"

// One application object and the user's settings in a folder of the tests' own; the language
// source is the program's once a fixture has reset (ResetDialogsState).
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);
static testing::Environment* const kSettings = testing::AddGlobalTestEnvironment(new TemporarySettings);

#include "QtTestApplication.h"

// One application object for every dialog test of this program.
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

#include "QtTestApplication.h"

// One application object for every widget test of this program.
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

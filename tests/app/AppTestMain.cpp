#include "QtTestApplication.h"

// One application object for every test of the program's window.
static testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

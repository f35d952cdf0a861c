// The program's reset gives every program-wide value of every layer back as a freshly started
// program holds it (the values are read as the test process starts: AppTestMain.cpp).

#include "AppStateTable.h"

TEST(AppState, ResetGivesEveryValueAsAFreshProgramHasIt)
{
    DirtyWindows windows;
    ExpectResetGivesTheStartState(AppStateTable(&windows), ResetAppState);
}

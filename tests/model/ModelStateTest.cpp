// The model's reset gives every value of the model back as a freshly started program holds it.

#include "ModelState.h"
#include "ModelStateTable.h"

namespace
{
// Read before any test of this program ran, then as the start-up leaves it.
testing::Environment* const kStart =
    testing::AddGlobalTestEnvironment(new StartState(ModelStateTable, ResetModelState));
} // namespace

TEST(ModelState, ResetGivesEveryValueAsAFreshProgramHasIt)
{
    ExpectResetGivesTheStartState(ModelStateTable(), ResetModelState);
}

// The device layer's reset gives every value of the device layer and the model back as a freshly
// started program holds it.

#include "DeviceStateTable.h"

namespace
{
// Read before any test of this program ran, then as the start-up leaves it.
testing::Environment* const kStart =
    testing::AddGlobalTestEnvironment(new StartState(DeviceStateTable, ResetDeviceState));
} // namespace

TEST(DeviceState, ResetGivesEveryValueAsAFreshProgramHasIt)
{
    ExpectResetGivesTheStartState(DeviceStateTable(), ResetDeviceState);
}

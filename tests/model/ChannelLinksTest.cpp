// Whom the output editor's crossover copies reach: each value through its own link set, CH6 never
// the source or a target.

#include "ChannelLinks.h"
#include "ModelState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{

struct TargetCase
{
    const char* name;
    CrossoverValue value;
    int channel;
    std::vector<int> targets;
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

// CH1, CH2 and CH6 share a model link group. View group 1 holds CH1, CH5 and CH6 in mode 0 and
// CH3 in mode 1; CH4 is alone in view group 2; CH2 has no view link.
class CrossoverTargets : public testing::TestWithParam<TargetCase>
{
protected:
    void SetUp() override
    {
        ResetModelState();
        g_LinkGroups[1] = g_LinkGroups[5] = g_LinkGroups[0];
        for (int j : {0, 2, 4, 5})
            g_ViewLinkGroup[j] = 1;
        g_ViewLinkMode[0] = g_ViewLinkMode[4] = g_ViewLinkMode[5] = kLinkCrossoverAndEq;
        g_ViewLinkMode[2] = kLinkOutputLevel;
        g_ViewLinkGroup[3] = 2;
        g_ViewLinkMode[3] = kLinkCrossoverAndEq;
    }
    void TearDown() override { ResetModelState(); }
};

TEST_P(CrossoverTargets, AreTheChannelsOfTheValuesLinkSet)
{
    const TargetCase& c = GetParam();
    EXPECT_EQ(CrossoverCopyTargets(c.value, c.channel), c.targets);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CrossoverTargets,
    testing::Values(
        TargetCase{"HighPassFamilyToTheModelGroup", CrossoverValue::kHighPassFamily, 0, {1}},
        TargetCase{"HighPassSlopeToTheModelGroup", CrossoverValue::kHighPassSlope, 0, {1}},
        TargetCase{"HighPassFrequencyToTheModelGroup", CrossoverValue::kHighPassFrequency, 0, {1}},
        TargetCase{"LowPassFamilyToTheModelGroup", CrossoverValue::kLowPassFamily, 0, {1}},
        TargetCase{"LowPassSlopeToTheCoupledViewLinks", CrossoverValue::kLowPassSlope, 0, {4}},
        TargetCase{"LowPassFrequencyToTheCoupledViewLinks", CrossoverValue::kLowPassFrequency, 0, {4}},
        // The receiver's mode counts, not the sender's.
        TargetCase{"FromAnUncoupledMemberToTheCoupledOnes", CrossoverValue::kLowPassSlope, 2, {0, 4}},
        TargetCase{"FromAChannelWithoutViewLinkToNone", CrossoverValue::kLowPassFrequency, 1, {}},
        TargetCase{"FromAViewGroupOfOneToNone", CrossoverValue::kLowPassSlope, 3, {}},
        TargetCase{"FromAnotherGroupMemberToTheModelGroup", CrossoverValue::kHighPassFrequency, 1, {0}},
        TargetCase{"FromCh6ThroughTheModelGroupToNone", CrossoverValue::kHighPassFamily, 5, {}},
        TargetCase{"FromCh6ThroughTheViewLinksToNone", CrossoverValue::kLowPassFrequency, 5, {}},
        TargetCase{"FromNoChannelToNone", CrossoverValue::kHighPassSlope, -1, {}},
        TargetCase{"FromBeyondCh6ToNone", CrossoverValue::kLowPassSlope, 6, {}}),
    [](const testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

} // namespace

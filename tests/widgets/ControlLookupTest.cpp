#include "ControlLookup.h"
#include "BitButton.h"
#include "FontStatic.h"
#include "ParamName.h"
#include "TransparentStatic.h"
#include "XPButton.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// A control of the class asked for, or of a class derived from it, comes back as itself.
TEST(ControlLookup, GivesTheControlAsItsOwnClassOrABaseOfIt)
{
    QWidget window;
    auto* connect = new CXPButton(1413, &window);
    EXPECT_EQ(CheckedControl<CXPButton>(connect, 1413), connect);
    EXPECT_EQ(CheckedControl<QAbstractButton>(connect, 1413), connect);
    EXPECT_EQ(CheckedControl<QWidget>(connect, 1413), connect);
}

struct WrongLookup
{
    std::string name;
    // Makes the control the window keeps under the id (null: none) and looks it up.
    std::function<void(QWidget* window)> lookUp;
    std::string message;
};

class ControlLookupDeathTest : public testing::TestWithParam<WrongLookup>
{
protected:
    // The child re-runs the program rather than forking it: the Qt application's threads would
    // not survive a fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A control of another class, or none, ends the program with the id, the class the caller wanted
// and the class the window has.
TEST_P(ControlLookupDeathTest, EndsTheProgramNamingTheIdAndBothClasses)
{
    const WrongLookup& c = GetParam();
    QWidget window;
    EXPECT_DEATH(c.lookUp(&window), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlLookupDeathTest,
    testing::Values(WrongLookup{"AButtonOfAnotherClass",
                                [](QWidget* window)
                                { CheckedControl<CBitButton>(new CXPButton(2306, window), 2306); },
                                "control 2306: wanted CBitButton, found CXPButton"},
                    WrongLookup{"ALabelForAButton",
                                [](QWidget* window)
                                { CheckedControl<QAbstractButton>(new CTransparentStatic(window), 2284); },
                                "control 2284: wanted QAbstractButton, found CTransparentStatic"},
                    WrongLookup{"AnIdWithoutAControl",
                                [](QWidget*) { CheckedControl<CXPButton>(nullptr, 9999); },
                                "control 9999: wanted CXPButton, found none"}),
    NameBy([](const WrongLookup& c) { return c.name; }));

} // namespace

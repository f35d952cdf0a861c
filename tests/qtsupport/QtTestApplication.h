#pragma once

// The QApplication of a widget test program, made before the first test and kept to the end.
// Register it once per test program:
//   static auto* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);
// It also releases, after every test, whatever mouse button, modifier, grab or popup the test left
// behind, so that no test depends on the one before it.

#include "InputState.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class QtTestApplication : public testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "qad-tests";
        static char* argv[] = {name, nullptr};
        m_App = MakeApplication(argc, argv);
        testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldInputAfterEachTest);
    }
    void TearDown() override { m_App.reset(); }

protected:
    // A test program that needs an application of its own kind makes it here.
    virtual std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv)
    {
        return std::make_unique<QApplication>(argc, argv);
    }

private:
    std::unique_ptr<QApplication> m_App;
};

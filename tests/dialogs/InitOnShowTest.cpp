// The set-up a dialog runs when it is first shown: once, whether the opener ran it before or the
// dialog is shown again.

#include "InitOnShow.h"

#include <QCoreApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace
{
class CountingDialog : public CInitOnShow<QDialog>
{
public:
    void OnInitDialog() override
    {
        MarkInitialised();
        ++runs;
    }
    int runs = 0;
};

TEST(InitOnShowTest, TheFirstShowingSetsTheDialogUpAndLaterShowingsDoNot)
{
    CountingDialog dialog;
    EXPECT_EQ(dialog.runs, 0) << "creating the dialog sets nothing up";
    dialog.show();
    EXPECT_EQ(dialog.runs, 1);
    dialog.hide();
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.runs, 1);
}

TEST(InitOnShowTest, ASetUpRunBeforeTheShowingIsNotRunAgain)
{
    CountingDialog dialog;
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_EQ(dialog.runs, 1);
}
} // namespace

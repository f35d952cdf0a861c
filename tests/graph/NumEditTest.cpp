#include "NumEdit.h"
#include "NumSpin.h"

#include "ControlId.h"
#include "DataDefine.h"
#include "GermanLocale.h"
#include "MessageSink.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int kEditId = 1301;
constexpr int kSpinId = 1302;

class NumEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(300, 200);
        edit->setGeometry(10, 10, 80, 20);
        other->setGeometry(10, 50, 80, 20);
        SetControlId(edit, kEditId);
        SetControlId(spin, kSpinId);
        spin->SetBuddy(edit);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        SetMessageSink([this](const std::string& text) { boxes.push_back(text); });
    }
    void TearDown() override { SetMessageSink(nullptr); }

    // A field set up the way its owners do: mode, then range, then the first value.
    void Field(int mode, int minimum, int maximum, int value, double step = 0.0, double offset = 0.0)
    {
        edit->SetScale(step);
        edit->SetOffset(offset);
        edit->SetMode(mode);
        spin->SetRange32(minimum, maximum);
        edit->SetValue(value);
    }
    void TypeInto(const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    std::string Text() const { return edit->text().toStdString(); }

    QWidget host;
    CNumEdit* edit = new CNumEdit(&host);
    CNumSpin* spin = new CNumSpin(&host);
    QLineEdit* other = new QLineEdit(&host);
    std::vector<std::string> boxes;
};

TEST_F(NumEditTest, EveryPressNotifiesAndTheFirstLeavesTheTextSelected)
{
    Field(NUMMODE_FREQUENCY_HZ, 20, 20000, 1000);
    other->setFocus();
    QSignalSpy commands(edit, &CNumEdit::Command);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kEditId);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QString("1000Hz"));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(commands.size(), 2);
}

TEST_F(NumEditTest, PressAfterTypingGivesTheOwnerTheSilentReading)
{
    Field(NUMMODE_GAIN_DB, 0, 60, 30, 1.0, 60.0);
    TypeInto("-12");
    int seen = -1;
    QObject::connect(edit, &CNumEdit::Command, edit, [&] { seen = edit->GetValue(); });
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(seen, 48);
}

TEST_F(NumEditTest, FocusLossReadsWritesBackAndNotifiesOnce)
{
    Field(NUMMODE_DELAY_MS, 0, 960, 0);
    QSignalSpy commands(edit, &CNumEdit::Command);
    TypeInto("0.5");
    other->setFocus();
    EXPECT_EQ(commands.size(), 1);
    EXPECT_EQ(Text(), "0.500");
    EXPECT_TRUE(edit->IsModified()); // still set: the owner's GetValue re-reads the written text
    EXPECT_EQ(edit->GetValue(), 24);
    EXPECT_FALSE(edit->IsModified());
}

TEST_F(NumEditTest, LeavingWithoutTypingSendsNothing)
{
    Field(NUMMODE_DELAY_MS, 0, 960, 24);
    QSignalSpy commands(edit, &CNumEdit::Command);
    edit->setFocus();
    other->setFocus();
    EXPECT_EQ(commands.size(), 0);
    EXPECT_EQ(Text(), "0.500");
}

TEST_F(NumEditTest, ActiveLookFollowsTheFocus)
{
    Field(NUMMODE_INTEGER, 0, 48, 3);
    edit->setFocus();
    EXPECT_TRUE(edit->IsActive());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(137, 173, 209));
    other->setFocus();
    EXPECT_FALSE(edit->IsActive());
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::white));
}

TEST_F(NumEditTest, OutOfRangeValueIsIgnoredAndSetRangeKeepsTheOldText)
{
    Field(NUMMODE_INTEGER, 0, 48, 3);
    edit->SetValue(49);
    EXPECT_EQ(edit->GetValue(), 3);
    spin->SetRange32(10, 20);
    EXPECT_EQ(Text(), "3");
    EXPECT_EQ(edit->GetValue(), 10);
}

TEST_F(NumEditTest, TextsKeepTheDecimalPointUnderAGermanLocale)
{
    GermanLocale german;
    ASSERT_TRUE(german.Active());
    Field(NUMMODE_SCALED, 0, 400, 203, 0.1, 20.0);
    EXPECT_EQ(Text(), "0.3");
    TypeInto("1.5");
    other->setFocus();
    EXPECT_EQ(edit->GetValue(), 215);
}

struct SnapRow
{
    int from;
    Qt::Key key;
    int to;
};

TEST_F(NumEditTest, FrequencySpinSnapsToTheGridAndKeyboardStepsAlwaysNotify)
{
    Field(NUMMODE_FREQUENCY_HZ, 20, 20000, 1000);
    const std::vector<SnapRow> rows{
        {1000, Qt::Key_Up, 1030},   {1000, Qt::Key_Down, 972}, {19585, Qt::Key_Up, 20000},
        {20000, Qt::Key_Up, 20000}, {20, Qt::Key_Down, 20},
    };
    for (const SnapRow& row : rows)
    {
        spin->SetPos(row.from);
        QSignalSpy commands(spin, &CNumSpin::Command);
        QTest::keyClick(edit, row.key);
        EXPECT_EQ(edit->GetValue(), row.to) << row.from;
        EXPECT_EQ(commands.size(), 1) << row.from;
    }
}

TEST_F(NumEditTest, ModeSetAfterTheRangeStepsInSingleUnits)
{
    spin->SetRange32(20, 20000);
    edit->SetMode(NUMMODE_FREQUENCY_HZ);
    spin->SetPos(1000);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 1001);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 1002);
}

TEST_F(NumEditTest, TypedTextIsReadBeforeASpinStep)
{
    Field(NUMMODE_SCALED_INTEGER, 0, 100, 10, 1.0);
    TypeInto("50");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetValue(), 51);
}

TEST_F(NumEditTest, SpinSetPosOutsideTheRangeShowsDataErr)
{
    g_MsgLanguage = 0;
    Field(NUMMODE_INTEGER, 0, 48, 3);
    spin->SetPos(49);
    EXPECT_EQ(edit->GetValue(), 3);
    EXPECT_EQ(boxes, (std::vector<std::string>{"1301:Data err"}));
}

TEST_F(NumEditTest, MouseOnAnArrowThatCannotMoveSendsNothing)
{
    Field(NUMMODE_INTEGER, 0, 48, 48);
    spin->setGeometry(100, 10, 16, 20);
    QSignalSpy commands(spin, &CNumSpin::Command);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
    EXPECT_EQ(commands.size(), 0);
    // A step that did move is told on release.
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 17));
    EXPECT_EQ(commands.size(), 1);
    EXPECT_EQ(edit->GetValue(), 47);
}

} // namespace

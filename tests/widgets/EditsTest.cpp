/*
 * Tests three line edits by driving them with key events and input-method commits. CChEnEdit keeps
 * each double-byte character on an even byte offset by inserting a space before it. CSN_Edit maps
 * Ctrl+C to copying and selecting the whole text, and keeps Ctrl+A and Ctrl+V working.
 * CPassWordEdit keeps only ASCII digits and letters, whether they are typed, pasted or committed.
 * Every edit comes from MakeEdit as a shown, focused child of host, and the typing cases run both
 * input paths on a fresh edit.
 */
#include "ChEnEdit.h"
#include "ParamName.h"
#include "PassWordEdit.h"
#include "SN_Edit.h"
#include "WidgetTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace
{

class EditsTest : public WidgetTest
{
protected:
    // Builds a visible edit parented to host and gives it focus, so later focus moves to another
    // widget are real leaves.
    template <typename Edit> Edit* MakeEdit()
    {
        auto* edit = new Edit(&host);
        edit->setGeometry(20, 20, 200, 24);
        edit->show();
        edit->setFocus();
        return edit;
    }
    // Types one character as a key carrying that text, as an input method's direct key would.
    static void TypeCharacter(QWidget* edit, const QString& character)
    {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, Qt::NoModifier);
    }
    // Delivers text the way an input method commits it, with no preedit, sent straight to the
    // widget rather than as key presses.
    static void Commit(QWidget* edit, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(edit, &event);
    }
};

// One typing case: the text already present, whether double-byte mode is on, the one character
// entered, and the text expected afterwards.
struct TypedCase
{
    const char* before;
    bool doubleByte;
    const char* typed;
    const char* after;
};

class ChEnEditTyping : public EditsTest, public testing::WithParamInterface<TypedCase>
{
};

// Worked case: "abc" is 3 bytes, so a two-byte character typed after it would start at odd offset
// 3; the edit pads with a space to get "abc 中". "ab" is 2 bytes, so "中" lands at offset 2
// unpadded.
TEST_P(ChEnEditTyping, TypedAndCommittedTextKeepsDoubleBytesOnEvenOffsets)
{
    const TypedCase& typed = GetParam();
    // Both input routes must give the same result, so each case runs once by key and once by
    // commit.
    for (bool byInputMethod : {false, true})
    {
        auto* edit = MakeEdit<CChEnEdit>();
        edit->EnableDoubleByte(typed.doubleByte);
        edit->setText(QString::fromUtf8(typed.before));
        if (byInputMethod)
            Commit(edit, QString::fromUtf8(typed.typed));
        else
            TypeCharacter(edit, QString::fromUtf8(typed.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(typed.after)) << (byInputMethod ? "committed" : "typed");
        // The second pass needs a new edit so it does not start from the first pass's text.
        delete edit;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChEnEditTyping,
    testing::Values(TypedCase{"ab", true, "中", "ab中"}, TypedCase{"abc", true, "中", "abc 中"},
                    TypedCase{"中", true, "文", "中文"}, TypedCase{"a中", true, "x", "a中x"},
                    TypedCase{"abc", false, "中", "abc"}, TypedCase{"abc", false, "d", "abcd"}),
    NameBy(
        [](const TypedCase& c)
        {
            return ParamName(c.before) + (c.doubleByte ? "_DoubleByte" : "_SingleByte") + "_Types_" +
                   ParamName(c.typed);
        }));

TEST_F(EditsTest, ChEnEditLeavingMovesOddDoubleBytesOn)
{
    auto* edit = MakeEdit<CChEnEdit>();
    auto* other = MakeEdit<CPassWordEdit>();
    // Creating other moved focus to it, so edit is refocused before setText; only the later move
    // to other counts as leaving.
    edit->setFocus();
    edit->setText(QStringLiteral("a中bc文d"));
    other->setFocus();
    // "a中bc文d": 中 started at odd offset 1, so a space moves it to 2; 文 then sits at 6 and needs no
    // padding.
    EXPECT_EQ(edit->text(), QStringLiteral("a 中bc文d"));
    edit->setFocus();
    edit->setText(QStringLiteral("ab中c文"));
    other->setFocus();
    // "ab中c文": 中 is at 2, but 文 starts at odd offset 5 and gets the space.
    EXPECT_EQ(edit->text(), QStringLiteral("ab中c 文"));

    edit->EnableDoubleByte(false);
    edit->setFocus();
    edit->setText(QStringLiteral("a中"));
    other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("a中")) << "only in double-byte mode";
}

TEST_F(EditsTest, ChEnEditCountsGbkBytes)
{
    // Four ASCII bytes plus two double-byte characters at 2 bytes each gives 8.
    EXPECT_EQ(CChEnEdit::ByteLength(QStringLiteral("Pop 流行")), 8);
    EXPECT_EQ(CChEnEdit::AlignDoubleByte(QStringLiteral("abc流行")), QStringLiteral("abc 流行"));
}

TEST_F(EditsTest, SnEditCopiesTheWholeTextAndLeavesItSelected)
{
    auto* edit = MakeEdit<CSN_Edit>();
    edit->setText(QStringLiteral("SN-2024-0042"));
    edit->setSelection(3, 4);
    // Clearing first makes sure the whole text in the clipboard comes from this Ctrl+C.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SN-2024-0042"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("SN-2024-0042"));
}

TEST_F(EditsTest, SnEditSelectsAllAndPastes)
{
    auto* edit = MakeEdit<CSN_Edit>();
    edit->setText(QStringLiteral("old"));
    // The cursor sits inside the text with nothing selected, so a full selection afterwards comes
    // from Ctrl+A alone.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("old"));
    QGuiApplication::clipboard()->setText(QStringLiteral("new"));
    // The paste replaces the whole selection, leaving only the clipboard text.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("new"));
    QTest::keyClicks(edit, QStringLiteral("er"));
    EXPECT_EQ(edit->text(), QStringLiteral("newer")) << "other keys as usual";
}

TEST_F(EditsTest, PasswordTakesOnlyDigitsAndLetters)
{
    auto* edit = MakeEdit<CPassWordEdit>();
    QTest::keyClicks(edit, QStringLiteral("aB3 -!_9"));
    TypeCharacter(edit, QStringLiteral("中"));
    // The space, punctuation, underscore and the double-byte character are all dropped, and only
    // aB3 and 9 remain.
    EXPECT_EQ(edit->text(), QStringLiteral("aB39"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("aB3"));
}

TEST_F(EditsTest, PasswordFiltersPastedAndCommittedText)
{
    auto* edit = MakeEdit<CPassWordEdit>();
    QGuiApplication::clipboard()->setText(QStringLiteral("12-34 xy!"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1234xy"));
    // The cursor ends after the 6 characters that were kept, not after the 9 that were pasted.
    EXPECT_EQ(edit->cursorPosition(), 6);
    edit->setCursorPosition(2);
    // Only the ASCII letter of the commit survives; it is inserted at position 2 and the cursor
    // moves past it to 3.
    Commit(edit, QStringLiteral("密z"));
    EXPECT_EQ(edit->text(), QStringLiteral("12z34xy"));
    EXPECT_EQ(edit->cursorPosition(), 3);
}

} // namespace

#include "NumEdit.h"
#include "NumSpin.h"

#include "ControlId.h"
#include "DataDefine.h"
#include "FontFit.h"
#include "GermanLocale.h"
#include "MessageSink.h"
#include "ModelState.h"
#include "ProgramFont.h"
#include "TextInkRecorder.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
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
        ResetModelState();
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

TEST_F(NumEditTest, EveryPressNotifiesBeforeTheFocusAndTheFirstLeavesTheTextSelected)
{
    Field(NUMMODE_FREQUENCY_HZ, 20, 20000, 1000);
    other->setFocus();
    std::vector<int> ids;
    std::vector<bool> focusedWhenTold;
    QObject::connect(edit, &CNumEdit::Command, edit,
                     [&](int id)
                     {
                         ids.push_back(id);
                         focusedWhenTold.push_back(edit->hasFocus());
                     });
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QString("1000Hz"));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_FALSE(edit->hasSelectedText()); // the second click placed the caret
    QTest::mouseClick(edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(ids, (std::vector<int>{kEditId, kEditId}));
    EXPECT_EQ(focusedWhenTold, (std::vector<bool>{false, true}));
}

// The pixels of the field while it has the focus, its caret drawn without blinking.
class SteadyCaret
{
public:
    SteadyCaret() : m_FlashTime(QGuiApplication::styleHints()->cursorFlashTime())
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(m_FlashTime); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int m_FlashTime;
};

// The columns where two pictures of the same field differ, with the rows each one spans.
std::map<int, int> DifferingColumns(const QImage& a, const QImage& b)
{
    std::map<int, int> rows;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++rows[x];
    return rows;
}

struct CaretRow
{
    const char* name;
    bool readOnly;
    // Puts the caret at one place, then at another, on a focused field with nothing selected.
    std::function<void(CNumEdit*)> first;
    std::function<void(CNumEdit*)> second;
};

TEST_F(NumEditTest, AReadOnlyFieldDrawsNoCaretWhereAnEditableOneDoes)
{
    const auto click = [](int x) {
        return [x](CNumEdit* e) { QTest::mouseClick(e, Qt::LeftButton, {}, {x, 10}); };
    };
    const auto key = [](Qt::Key k) { return [k](CNumEdit* e) { QTest::keyClick(e, k); }; };
    const std::vector<CaretRow> rows{
        {"keys", false, key(Qt::Key_Home), key(Qt::Key_End)},
        {"keys", true, key(Qt::Key_Home), key(Qt::Key_End)},
        {"clicks into the focused field", false, click(2), click(60)},
        {"clicks into the focused field", true, click(2), click(60)},
    };
    const SteadyCaret steady;
    for (const CaretRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + (row.readOnly ? ", read-only" : ", editable"));
        other->setFocus();
        Field(NUMMODE_FREQUENCY_HZ, 20, 20000, 1000);
        edit->setReadOnly(row.readOnly);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        ASSERT_TRUE(edit->hasFocus());
        // Focus gain selects the whole text of an editable field only.
        EXPECT_EQ(edit->hasSelectedText(), !row.readOnly);
        row.first(edit);
        const QImage atFirst = edit->grab().toImage();
        row.second(edit);
        const QImage atSecond = edit->grab().toImage();
        EXPECT_FALSE(edit->hasSelectedText());
        const std::map<int, int> columns = DifferingColumns(atFirst, atSecond);
        if (row.readOnly)
        {
            EXPECT_TRUE(columns.empty()) << "a caret column at x = " << columns.begin()->first;
            continue;
        }
        // The editable field's caret is a thin upright line at each of the two places.
        const int tall = edit->fontMetrics().height() / 2;
        int caretColumns = 0;
        for (const auto& [x, count] : columns)
            caretColumns += count >= tall ? 1 : 0;
        EXPECT_GE(caretColumns, 2);
        EXPECT_LE(columns.size(), 6u);
    }
    edit->setReadOnly(false);
}

struct DragRow
{
    bool readOnly;
    bool focusedBefore;
    QString selected;
};

TEST_F(NumEditTest, DraggingSelectsOnlyInAFocusedEditableField)
{
    const std::vector<DragRow> rows{
        {false, true, "1000"},    // an ordinary drag selection
        {true, true, ""},         // none in a read-only field
        {false, false, "1000Hz"}, // the focus-taking press keeps the whole text selected
        {true, false, ""},        // a read-only field selects nothing on focus gain
    };
    for (const DragRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "read-only " << row.readOnly << ", focused " << row.focusedBefore);
        other->setFocus();
        Field(NUMMODE_FREQUENCY_HZ, 20, 20000, 1000);
        edit->setReadOnly(row.readOnly);
        if (row.focusedBefore)
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        const int afterDigits = 2 + edit->fontMetrics().horizontalAdvance("1000");
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(0, 10));
        for (int x = 4; x <= afterDigits; x += 4)
            QTest::mouseMove(edit, QPoint(x, 10));
        QTest::mouseMove(edit, QPoint(afterDigits, 10));
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(afterDigits, 10));
        EXPECT_EQ(edit->selectedText(), row.selected);
    }
    edit->setReadOnly(false);
}

struct DoubleClickRow
{
    bool readOnly;
    QString selected;
};

// A double click selects the word under the pointer first; then the field runs its focus-gain
// behaviour again: active look back on, and the whole text selected unless the field is read-only.
TEST_F(NumEditTest, DoubleClickRunsTheFocusGainAgain)
{
    for (const DoubleClickRow& row : {DoubleClickRow{false, "12 34 Hz"}, DoubleClickRow{true, "12"}})
    {
        SCOPED_TRACE(testing::Message() << "read-only " << row.readOnly);
        other->setFocus();
        edit->setReadOnly(row.readOnly);
        edit->setText("12 34 Hz");
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        ASSERT_TRUE(edit->hasFocus());
        edit->SetActive(false);
        const QPoint onTwelve(2 + edit->fontMetrics().horizontalAdvance("12") / 2, 10);
        QSignalSpy commands(edit, &CNumEdit::Command);
        // A real double click: press, release, then a press that is also the double click.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, onTwelve);
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, onTwelve);
        QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, onTwelve);
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, onTwelve);
        EXPECT_EQ(edit->selectedText(), QString("12")); // the line edit's own word selection
        EXPECT_EQ(commands.size(), 2);                  // one per press
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->IsActive(); }, 5000));
        EXPECT_EQ(edit->selectedText(), row.selected);
    }
    edit->setReadOnly(false);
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
    ASSERT_TRUE(german.Active()) << GermanLocale::kMissing;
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

// While an arrow is held the field follows every step, but the owner hears at most every 400 ms and
// once more on release; how many steps the held arrow makes is the platform's auto-repeat.
TEST_F(NumEditTest, HeldArrowNotifiesAtMostEvery400MsAndOnceMoreOnRelease)
{
    Field(NUMMODE_INTEGER, 0, 1000, 0);
    spin->setGeometry(100, 10, 16, 20);
    std::vector<int> shown;
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [&](const QString& t) { shown.push_back(t.toInt()); });
    std::vector<int> told; // the value the owner reads on each notification
    QObject::connect(spin, &CNumSpin::Command, spin,
                     [&](int id)
                     {
                         EXPECT_EQ(id, kSpinId);
                         told.push_back(spin->GetPos());
                     });
    const QPoint upArrow(spin->width() / 2, spin->height() / 4);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, upArrow);
    EXPECT_EQ(shown, std::vector<int>{1}); // the press steps at once, but tells nobody yet
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() >= 2; }, 5000));
    // Let the value move on past the last notification, so the release has something to tell.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->text().toInt() > told.back(); }, 5000));
    const qint64 heldMs = held.elapsed();
    const std::size_t whileHeld = told.size();
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, upArrow);
    EXPECT_LE(static_cast<qint64>(whileHeld), heldMs / 400 + 1) << heldMs << " ms";
    ASSERT_EQ(told.size(), whileHeld + 1);
    // The field showed every step, one unit at a time, and the owner read the last one on release.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], shown[i - 1] + 1) << i;
    EXPECT_GE(shown.size(), told.size());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), shown.back());
    EXPECT_EQ(edit->GetValue(), shown.back());
}

// A value text as the field draws it: the drawn texts (a selected one is drawn once more over its
// selection), and whether each lies whole inside the field.
struct DrawnValue
{
    std::vector<DrawnTextItem> items;
    bool Inside(const QWidget& field) const
    {
        return std::all_of(items.begin(), items.end(),
                           [&](const DrawnTextItem& item)
                           { return item.ink.left() >= -0.5 && item.ink.right() <= field.width() + 0.5; });
    }
    int PixelSize() const { return items.empty() ? 0 : QFontInfo(items.front().font).pixelSize(); }
};

struct WideValueCase
{
    const char* name;
    int mode;
    int minimum, maximum;
    double step, offset;
    int wide;   // the value whose text meets the field's width
    int narrow; // one whose text fits in the field's own font
    QSize size;
    int fontHeight; // the field's font, ProgramFont::Arial of this cell height
};

void PrintTo(const WideValueCase& c, std::ostream* out)
{
    *out << c.name;
}

class NumEditWideTextTest : public NumEditTest, public testing::WithParamInterface<WideValueCase>
{
protected:
    DrawnValue Drawn() const { return {TextInkRecorder::Record(*edit)}; }
};

// The fields of the output editor's bands, the delay window and the limiter with the widest texts
// of their ranges.
const WideValueCase kWideValues[] = {
    {"BandQ28", NUMMODE_Q, 0, 295, 0.0, 0.0, 0, 295, {28, 12}, 10},
    {"BandQ16", NUMMODE_Q, 0, 295, 0.0, 0.0, 4, 295, {28, 12}, 10},
    {"FrequencyHz", NUMMODE_FREQUENCY_HZ, 20, 20000, 0.0, 0.0, 20000, 20, {36, 12}, 10},
    {"DelayMs", NUMMODE_DELAY_MS, 0, 960, 0.0, 0.0, 960, 0, {38, 14}, 14},
    {"ThresholdDbu", NUMMODE_LEVEL_DBU, 0, 360, 0.1, 30.0, 0, 360, {46, 14}, 14},
};

TEST_P(NumEditWideTextTest, AWideValueShowsWholeInASmallerSizeOfTheFieldsFontAndTheFontComesBack)
{
    const WideValueCase& c = GetParam();
    edit->resize(c.size);
    Field(c.mode, c.minimum, c.maximum, c.narrow, c.step, c.offset);
    // Made here, not with the table: a font made before the program's font families exist (the
    // order of static initialisation) has no family at all.
    const QFont font = ProgramFont::Arial(c.fontHeight);
    edit->setFont(font);
    const int own = QFontInfo(font).pixelSize();
    const QString narrowText = edit->text();
    ASSERT_EQ(Drawn().PixelSize(), own) << narrowText.toStdString() << " fits in the field's own font";

    edit->SetValue(c.wide);
    const QString wideText = edit->text();
    const DrawnValue wide = Drawn();
    ASSERT_EQ(wide.items.size(), 1u);
    EXPECT_EQ(wide.items.front().text, wideText) << "the whole text, none of it scrolled away";
    EXPECT_TRUE(wide.Inside(*edit)) << wideText.toStdString() << " runs from x "
                                    << wide.items.front().ink.left() << " to "
                                    << wide.items.front().ink.right();
    EXPECT_LT(wide.PixelSize(), own);
    EXPECT_GE(wide.PixelSize(), FontFit::kMinimumPixelSize);
    EXPECT_EQ(wide.items.front().font.families(), font.families());

    // Focused, its whole text selected for overtyping, the field still shows all of it.
    other->setFocus();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), wideText);
    EXPECT_TRUE(Drawn().Inside(*edit));
    other->setFocus();

    edit->SetValue(c.narrow);
    EXPECT_EQ(edit->text(), narrowText);
    EXPECT_EQ(Drawn().PixelSize(), own) << "back in the field's own font";
}

INSTANTIATE_TEST_SUITE_P(Fields, NumEditWideTextTest, testing::ValuesIn(kWideValues),
                         [](const testing::TestParamInfo<WideValueCase>& info) { return info.param.name; });

// Not even the smallest legible size holds the text: the field shows its beginning.
TEST_F(NumEditTest, AValueTooWideEvenInTheSmallestSizeShowsItsBeginning)
{
    edit->resize(20, 12);
    edit->setFont(ProgramFont::Arial(10));
    Field(NUMMODE_FREQUENCY_HZ, 20, 20000, 20000);
    const std::vector<DrawnTextItem> drawn = TextInkRecorder::Record(*edit);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(QFontInfo(drawn.front().font).pixelSize(), FontFit::kMinimumPixelSize);
    EXPECT_GE(drawn.front().ink.left(), -0.5) << "the leading digit is scrolled away";
}
} // namespace

#include "SystemDlgTestSupport.h"

#include "BitmapSlider.h"
#include "KTV_Data.h"
#include "NumEdit.h"
#include "SvolumeDLG.h"

#include <QTest>

#include <mutex>

namespace
{
class SvolumeDlgTest : public SystemDlgTest
{
protected:
    void Show(CSvolumeDLG& dialog)
    {
        dialog.SetView(&view);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    static void SetVolumes(std::initializer_list<int> volumes)
    {
        std::lock_guard lock(g_SendLock);
        int i = 0;
        for (int v : volumes)
            g_SourceVolumes[i++] = static_cast<std::uint8_t>(v);
    }
    static int Volume(int byte)
    {
        std::lock_guard lock(g_SendLock);
        return g_SourceVolumes[byte];
    }
    // Types text into the field and moves the focus away, which commits it.
    static void Type(CSvolumeDLG& dialog, int editId, const QString& text)
    {
        CNumEdit* edit = Child<CNumEdit>(dialog, editId);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Any other field takes the focus; the hidden sixth one cannot.
        const int other = editId == 2596 ? 2226 : 2596;
        Child<CNumEdit>(dialog, other)->setFocus();
    }

    DialogTestView view;
};

TEST_F(SvolumeDlgTest, OpensWithEachSourcesVolumeInItsColumn)
{
    SetVolumes({10, 20, 30, 40, 50});
    CSvolumeDLG dialog;
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Source Volume"));
    // Byte order: high, AUX, Bluetooth, optical, player; columns: high, AUX, optical, Bluetooth,
    // player.
    const struct
    {
        int edit, slider, volume, column;
    } expected[] = {{2596, 2597, 10, 1},
                    {2226, 8651, 20, 2},
                    {2228, 8653, 40, 3},
                    {2227, 8652, 30, 4},
                    {2229, 8654, 50, 5}};
    int lastX = -1;
    for (const auto& e : expected)
    {
        CNumEdit* edit = Child<CNumEdit>(dialog, e.edit);
        CBitmapSlider* slider = Child<CBitmapSlider>(dialog, e.slider);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(edit->text(), QString::number(e.volume)) << e.edit;
        EXPECT_EQ(slider->GetValue(), e.volume) << e.slider;
        EXPECT_GT(edit->x(), lastX) << "column " << e.column << " stands right of the one before";
        EXPECT_EQ(slider->x(), edit->x()) << "the fader sits under its field";
        EXPECT_GT(slider->y(), edit->y());
        lastX = edit->x();
    }
    for (int hidden : {CSvolumeDLG::kHiddenEdit, CSvolumeDLG::kHiddenSlider, CSvolumeDLG::kHiddenSpin})
    {
        QWidget* control = Child<QWidget>(dialog, hidden);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isVisible());
        EXPECT_FALSE(control->isEnabled());
    }
}

// Each source's field reaches the amplifier as the 149 write with the typed value in that
// source's byte, clamped to 0..100; letters never enter the field.
TEST_F(SvolumeDlgTest, EachTypedVolumeReachesTheAmplifierClampedAndLettersAreRefused)
{
    ASSERT_TRUE(view.ConnectAndRead());
    CSvolumeDLG dialog;
    Show(dialog);
    const struct
    {
        int edit;
        int byte;
        const char* typed;
        int volume;
    } cases[] = {
        {2596, 0, "11", 11}, {2226, 1, "150", 100}, {2227, 2, "3x3", 33},
        {2228, 3, "0", 0},   {2229, 4, "-7", 7},    {2226, 1, "075", 75},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        view.MarkFrames();
        Type(dialog, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(Child<CNumEdit>(dialog, c.edit)->text(), QString::number(c.volume));
        EXPECT_EQ(Volume(c.byte), c.volume);
        // The scan may send a value typed on the way (or the previous case's) first; the write
        // that counts carries the final value.
        const auto frame = view.WaitForFrame(
            [&](const SimFrame& f)
            {
                return IsSystemWrite(f, simwire::kSysSourceVolumes) && f.payload.size() == 8u &&
                       f.payload[static_cast<std::size_t>(c.byte)] == c.volume;
            });
        ASSERT_TRUE(frame.has_value()) << "no 149 write with the volume";
        EXPECT_EQ(view.amp.SourceVolumes()[static_cast<std::size_t>(c.byte)], c.volume);
    }

    // Letters alone leave the field and the volume as they were, and nothing is sent.
    view.MarkFrames();
    Type(dialog, 2227, QStringLiteral("ab"));
    EXPECT_EQ(Volume(2), 33);
    EXPECT_EQ(CountFrames(FramesAfterTwoPolls(view),
                          [](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysSourceVolumes); }),
              0);
}

TEST_F(SvolumeDlgTest, AFaderMovesItsOwnSourceAndField)
{
    ASSERT_TRUE(view.ConnectAndRead());
    SetVolumes({50, 50, 50, 50, 50});
    CSvolumeDLG dialog;
    Show(dialog);
    // The optical fader is the third column but byte 3; the Bluetooth one the fourth and byte 2.
    const struct
    {
        int slider, edit, byte;
    } cases[] = {{8653, 2228, 3}, {8652, 2227, 2}};
    for (const auto& c : cases)
    {
        view.MarkFrames();
        CBitmapSlider* slider = Child<CBitmapSlider>(dialog, c.slider);
        slider->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(slider, Qt::Key_Up);
        ASSERT_TRUE(view.PumpUntil([&] { return Volume(c.byte) == slider->GetValue(); }));
        EXPECT_NE(slider->GetValue(), 50);
        EXPECT_EQ(Child<CNumEdit>(dialog, c.edit)->text(), QString::number(slider->GetValue()));
        const int moved = slider->GetValue();
        const auto frame = view.WaitForFrame(
            [&](const SimFrame& f)
            {
                return IsSystemWrite(f, simwire::kSysSourceVolumes) &&
                       f.payload[static_cast<std::size_t>(c.byte)] == moved;
            });
        EXPECT_TRUE(frame.has_value());
    }
    EXPECT_EQ(Volume(0), 50);
    EXPECT_EQ(Volume(1), 50);
    EXPECT_EQ(Volume(4), 50);
}

TEST_F(SvolumeDlgTest, EnterMovesAlongTheFieldsInIdOrderAndNeverCloses)
{
    CSvolumeDLG dialog;
    Show(dialog);
    Child<CNumEdit>(dialog, 2596)->setFocus();
    const int cycle[] = {2226, 2227, 2228, 2229, 2596, 2226};
    for (int next : cycle)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(ControlId(QApplication::focusWidget()), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ControlId(QApplication::focusWidget()), 2226) << "Tab does not move";
    EXPECT_TRUE(dialog.isVisible());
}

// While no device has been read, a change is kept but not marked: the next connection does not
// send it before the device has been read.
TEST_F(SvolumeDlgTest, AVolumeSetWithoutADeviceIsNotSentLater)
{
    CSvolumeDLG dialog;
    Show(dialog);
    Type(dialog, 2596, QStringLiteral("12"));
    EXPECT_EQ(Volume(0), 12);
    EXPECT_EQ(g_SourceVolumesChanged.Get(), 0);
    view.MarkFrames();
    ASSERT_TRUE(view.ConnectAndRead());
    EXPECT_EQ(CountFrames(FramesAfterTwoPolls(view),
                          [](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysSourceVolumes); }),
              0);
}

TEST_F(SvolumeDlgTest, TheTitleIsInTheProgramsLanguage)
{
    for (int language : {0, 1})
    {
        g_Language = language;
        CSvolumeDLG dialog;
        Show(dialog);
        EXPECT_EQ(dialog.windowTitle(),
                  language ? QStringLiteral("音源音量") : QStringLiteral("Source Volume"));
    }
}
} // namespace

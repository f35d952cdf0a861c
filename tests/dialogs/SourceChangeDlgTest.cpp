// The preset quick-select popup: opened by the view, each menu entry against the simulated
// amplifier, closing on deactivation and by its close button, dragging.

#include "PresetTestSupport.h"

#include "BitButton.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "PostUserMessage.h"
#include "SourceChangeDlg.h"
#include "UserMessages.h"

#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace
{
using namespace presettest;

class SourceChangeDlgTest : public PresetTest
{
protected:
    void TearDown() override
    {
        // Popups closed during a test are deleted through deleteLater. Flushing deferred deletions
        // first ensures none outlives the view or the state the base TearDown resets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PresetTest::TearDown();
    }

    // The view's button 8805, under which the popup opens.
    static QPushButton* AddPopupButton(PresetTestView& view)
    {
        // The button is owned by the view, so it is deleted with it. Its 24-unit height puts the
        // expected popup 26 units below its top-left corner.
        auto* button = new QPushButton(&view);
        SetControlId(button, 8805);
        button->setGeometry(300, 40, 80, 24);
        return button;
    }

    static CSourceChangeDlg* Popup(PresetTestView& view)
    {
        // This returns null when the view holds no popup, for example after the popup has closed.
        return qobject_cast<CSourceChangeDlg*>(view.m_pSourceChangeDlg.data());
    }

    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Another window of the program takes the activation.
    static void ActivateElsewhere(QWidget& other)
    {
        // Both activation calls are made, and posted events are processed before returning. The
        // popup's deactivation is then already delivered when the caller checks it.
        other.show();
        other.activateWindow();
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
    }
};

TEST_F(SourceChangeDlgTest, TheViewOpensOnePopupUnderItsButtonInThePicturesSize)
{
    for (int language : {0, 1})
    {
        SCOPED_TRACE(language);
        PresetTestView view;
        g_Language = language;
        QPushButton* button = AddPopupButton(view);
        view.OnSourcePopupButton();
        CSourceChangeDlg* popup = Popup(view);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(QSize(popup->GetWidth(), popup->GetHeight()), QSize(258, 148));
        // The popup's top-left is the button's global bottom-left moved 2 down: 24 for the
        // button's height plus 2.
        EXPECT_EQ(popup->geometry(), QRect(button->mapToGlobal(QPoint(0, 24 + 2)), QSize(258, 148)));
        EXPECT_EQ(popup->Background(), 401);
        const char* english[] = {"Pop", "Jazz", "Rock", "Dance"};
        const char* chinese[] = {"流行", "爵士", "摇滚", "舞曲"};
        for (int k = 1; k <= 4; ++k)
        {
            CBitButton* preset = popup->PresetButton(k);
            EXPECT_EQ(ControlId(preset), 2388 + k);
            EXPECT_EQ(preset->text(), QString::fromUtf8(language ? chinese[k - 1] : english[k - 1]));
            EXPECT_EQ(preset->CurrentBitmapId(), 400);
        }
        EXPECT_EQ(popup->CloseButton()->CurrentBitmapId(), 398);
        EXPECT_EQ(popup->DragBand(), QRect(0, 0, 258, 30));

        // A second press while the popup exists must keep the same window.
        view.OnSourcePopupButton();
        EXPECT_EQ(Popup(view), popup) << "a second press opens no second popup";
        // The window is closed and the deferred deletion flushed inside each round, so the next
        // language starts with no popup.
        popup->Close();
        DeleteLater();
    }
}

TEST_F(SourceChangeDlgTest, EachEntryLoadsStoresOrDeletesItsPreset)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    AddPopupButton(view);
    view.OnSourcePopupButton();
    CSourceChangeDlg* popup = Popup(view);
    ASSERT_NE(popup, nullptr);
    ScriptedMenus menus;
    ScriptedMessageBoxes boxes;

    for (int k = 1; k <= 4; ++k)
    {
        SCOPED_TRACE(k);
        // The menu of preset k, in Chinese in either language.
        menus.Pick({0});
        // Picking 0 selects no command, so this click only records the menu that is shown.
        QTest::mouseClick(popup->PresetButton(k), Qt::LeftButton);
        // Centred on the pointer across, its top at it.
        EXPECT_EQ(menus.shown.back().align, MenuAlign::Centre);
        EXPECT_EQ(menus.shown.back().position, QCursor::pos());
        const std::vector<MenuEntry>& entries = menus.shown.back().entries;
        ASSERT_EQ(entries.size(), 3u);
        // The commands of preset k are three consecutive numbers starting at 697 + 3k. For k = 1
        // they are 700 for load, 701 for save and 702 for delete.
        EXPECT_EQ(entries[0].command, 697 + 3 * k);
        EXPECT_EQ(entries[1].command, 698 + 3 * k);
        EXPECT_EQ(entries[2].command, 699 + 3 * k);
        EXPECT_EQ(entries[0].text, QStringLiteral("读取"));
        EXPECT_EQ(entries[1].text, QStringLiteral("保存"));
        EXPECT_EQ(entries[2].text, QStringLiteral("删除"));

        // Load: the bank's name becomes the live name, the device preset the live image.
        view.MarkFrames();
        view.calls.clear();
        menus.Pick({697 + 3 * k});
        QTest::mouseClick(popup->PresetButton(k), Qt::LeftButton);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurrentPreset.name), 6),
                  "Bank " + std::to_string(k));
        // Loading is asynchronous: the loop pumps events until the change stamp reaches 1 and the
        // view has been refreshed once.
        ASSERT_TRUE(view.PumpUntil([&] { return g_ChangeStamp == 1 && view.Count("RefreshAll") == 1; }));
        EXPECT_EQ(BankFrames(view, k), ExpectedPresetRequests(k, 0));
        EXPECT_EQ(BlockBytes(g_CurrentPreset), BlockBytes(view.amp.Image(k)));
        EXPECT_FALSE(popup->IsBusy());

        // Save: named with its number, stored as device preset k.
        view.MarkFrames();
        // A distinct delay is set on output 0 before saving. Reading it back from the device image
        // proves the live model was stored as preset k.
        view.GetModel()->GetOutData(0)->SetDelay(700 + k);
        menus.Pick({698 + 3 * k});
        QTest::mouseClick(popup->PresetButton(k), Qt::LeftButton);
        std::vector<std::uint8_t> name(16, 0);
        name[0] = static_cast<std::uint8_t>('0' + k);
        EXPECT_EQ(std::vector<std::uint8_t>(g_PresetBanks[k - 1].name, g_PresetBanks[k - 1].name + 16), name);
        EXPECT_EQ(std::vector<std::uint8_t>(g_CurrentPreset.name, g_CurrentPreset.name + 16), name);
        // Waiting for the channel 5 output frame of bank k is the point after which the stored
        // frames are counted. Eight frames are expected, the first carrying the name.
        ASSERT_TRUE(view.WaitForFrame([&](const SimFrame& f)
                                      { return f.bank == k && f.type == kTypeOutput && f.channel == 5; }));
        const std::vector<SimFrame> stored = BankFrames(view, k);
        ASSERT_EQ(stored.size(), 8u);
        EXPECT_EQ(stored[0].payload, name);
        const SimPresetImage device = view.amp.Image(k);
        EXPECT_EQ(device[0], '0' + k);
        // The device keeps the delay little-endian, at bytes 252 and 253 of output 0's block.
        EXPECT_EQ(device[simimage::OutputOffset(0) + 252] | (device[simimage::OutputOffset(0) + 253] << 8),
                  700 + k);

        // Delete, confirmed: the empty name alone.
        view.MarkFrames();
        menus.Pick({699 + 3 * k});
        QTest::mouseClick(popup->PresetButton(k), Qt::LeftButton);
        EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Are you delete this Source Data?"));
        EXPECT_EQ(std::vector<std::uint8_t>(g_PresetBanks[k - 1].name, g_PresetBanks[k - 1].name + 16),
                  std::vector<std::uint8_t>(16, 0));
        ASSERT_TRUE(
            view.WaitForFrame([&](const SimFrame& f) { return f.bank == k && f.channel == kSysPreset; }));
        // An unrelated position command is sent and its frame awaited, so it acts as a later
        // marker before the bank frames are counted. Only the empty name may have been sent.
        view.SendCommand(kSysPosition, 0);
        ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.channel == kSysPosition; }));
        ASSERT_EQ(BankFrames(view, k).size(), 1u);
        EXPECT_EQ(BankFrames(view, k)[0].payload, std::vector<std::uint8_t>(16, 0));
    }
    EXPECT_EQ(Popup(view), popup) << "the popup stays open through its operations";
}

TEST_F(SourceChangeDlgTest, WithoutTheDeviceLoadAndDeleteDoNothingAndSaveOnlyRenames)
{
    PresetTestView view;
    AddPopupButton(view);
    view.OnSourcePopupButton();
    CSourceChangeDlg* popup = Popup(view);
    ScriptedMenus menus;
    ScriptedMessageBoxes boxes;
    const std::vector<std::uint8_t> bank2(g_PresetBanks[1].name, g_PresetBanks[1].name + 16);

    // 703 is the load command of preset 2, because 697 + 3 * 2 = 703. Without a connection it must
    // reach neither the view nor the popup flags.
    menus.Pick({703});
    QTest::mouseClick(popup->PresetButton(2), Qt::LeftButton);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(view.popupFlags.empty());

    // 705 is the delete command of preset 2. The confirmation is still shown, yet the bank's name
    // is unchanged.
    menus.Pick({705});
    QTest::mouseClick(popup->PresetButton(2), Qt::LeftButton);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(g_PresetBanks[1].name, g_PresetBanks[1].name + 16), bank2);

    menus.Pick({704});
    QTest::mouseClick(popup->PresetButton(2), Qt::LeftButton);
    // Saving renames the bank and the live preset to the digit '2' even without the device. It
    // then reports the connect failure once and sends no frame.
    EXPECT_EQ(g_PresetBanks[1].name[0], '2');
    EXPECT_EQ(g_CurrentPreset.name[0], '2');
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_EQ(view.amp.ReceivedFrameCount(), 0u);
    popup->Close();
}

TEST_F(SourceChangeDlgTest, LosingActivationClosesItOnceAndItOpensAgain)
{
    PresetTestView view;
    AddPopupButton(view);
    QWidget elsewhere;
    elsewhere.resize(100, 100);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        view.OnSourcePopupButton();
        // QPointer is used because the popup deletes itself, and afterwards the pointer reads as
        // null instead of dangling.
        QPointer<CSourceChangeDlg> popup = Popup(view);
        ASSERT_NE(popup, nullptr);
        popup->activateWindow();
        QApplication::setActiveWindow(popup);
        ASSERT_TRUE(view.PumpUntil([&] { return popup->isActiveWindow(); }));

        ActivateElsewhere(elsewhere);
        // This waits until the popup is gone or has begun closing, whichever the event order
        // gives.
        ASSERT_TRUE(view.PumpUntil([&] { return popup.isNull() || popup->IsClosing(); }));
        EXPECT_EQ(view.m_pSourceChangeDlg, nullptr) << "the view's pointer goes first";
        // The close message arriving afterwards, and a second close, change nothing more.
        PostUserMessage(&view, UM_SOURCE_DLG_CLOSED, 0, 0);
        QCoreApplication::processEvents();
        // Close is called again only if the window still exists, to check that a second close is
        // harmless.
        if (popup)
            popup->Close();
        DeleteLater();
        EXPECT_TRUE(popup.isNull()) << "the window is deleted once it has gone";
    }
}

TEST_F(SourceChangeDlgTest, TheCloseButtonAsksTheViewToCloseIt)
{
    PresetTestView view;
    AddPopupButton(view);
    view.OnSourcePopupButton();
    QPointer<CSourceChangeDlg> popup = Popup(view);
    QTest::mouseClick(popup->CloseButton(), Qt::LeftButton);
    // The click only posts a message to the view, so until events are processed the view still
    // holds the same popup.
    EXPECT_EQ(Popup(view), popup) << "the view closes it when the message arrives";
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_pSourceChangeDlg, nullptr);
    DeleteLater();
    EXPECT_TRUE(popup.isNull());
    // A second closed notification, with no popup left, must not stop the view from opening a new
    // one.
    view.OnSourceDlgClosed();
    view.OnSourcePopupButton();
    EXPECT_NE(Popup(view), nullptr);
}

// A message box port that moves the activation away while the confirmation is up.
class DeactivatingBoxes : public ScriptedMessageBoxes
{
public:
    explicit DeactivatingBoxes(QWidget& other) : m_Other(other) {}
    // The activation is moved to the other window while the confirmation is asked, and the answer
    // is then left to the scripted base class.
    int Show(const Request& request) override
    {
        m_Other.show();
        m_Other.activateWindow();
        QApplication::setActiveWindow(&m_Other);
        QCoreApplication::processEvents();
        otherWasActive = m_Other.isActiveWindow();
        return ScriptedMessageBoxes::Show(request);
    }

    bool otherWasActive = false;

private:
    QWidget& m_Other;
};

TEST_F(SourceChangeDlgTest, TheDeleteConfirmationDoesNotCloseIt)
{
    PresetTestView view;
    AddPopupButton(view);
    QWidget elsewhere;
    view.OnSourcePopupButton();
    QPointer<CSourceChangeDlg> popup = Popup(view);
    popup->activateWindow();
    QApplication::setActiveWindow(popup);
    ASSERT_TRUE(view.PumpUntil([&] { return popup->isActiveWindow(); }));
    DeactivatingBoxes boxes(elsewhere);
    // The confirmation is cancelled, so only its effect on the popup's activation is under test.
    boxes.Answer({MessageBoxPort::IdCancel});
    ScriptedMenus menus;
    // 702 is the delete command of preset 1, because 699 + 3 * 1 = 702.
    menus.Pick({702});
    QTest::mouseClick(popup->PresetButton(1), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.otherWasActive) << "the popup lost the activation meanwhile";
    ASSERT_FALSE(popup.isNull());
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(Popup(view), popup);
}

TEST_F(SourceChangeDlgTest, OnlyTheTopBandDragsIt)
{
    PresetTestView view;
    AddPopupButton(view);
    view.OnSourcePopupButton();
    CSourceChangeDlg* popup = Popup(view);
    const QPoint start = popup->pos();

    // From 40 pixels down: no drag.
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(200, 40));
    // The move event is built by hand so that it carries the held left button in its buttons
    // state.
    QMouseEvent lowMove(QEvent::MouseMove, QPointF(230, 60), popup->mapToGlobal(QPointF(230, 60)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &lowMove);
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, QPoint(230, 60));
    EXPECT_EQ(popup->pos(), start);

    // From the band: the anchor stays under the pointer.
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    // The target is the global position of the press point moved by (35, 20). The popup must move
    // by exactly that offset, keeping the press point under the pointer.
    const QPoint target = popup->mapToGlobal(QPoint(200, 10)) + QPoint(35, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(popup->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &move);
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(target));
    EXPECT_EQ(popup->pos(), start + QPoint(35, 20));
    popup->Close();
}
} // namespace

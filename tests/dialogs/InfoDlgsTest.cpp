// The version and About dialogs, the model selection and the channel-type question.

#include "SystemDlgTestSupport.h"

#include "AboutSoftDlg.h"
#include "BitButton.h"
#include "DeviceGlobals.h"
#include "FontStatic.h"
#include "HyLink.h"
#include "SN_Edit.h"
#include "SPEKDlg.h"
#include "ScriptedPorts.h"
#include "SelectModalDlg.h"
#include "TransparentStatic.h"
#include "UpgradeDlg.h"
#include "VersionDlg.h"

#include <QPushButton>
#include <QTest>

#include <cstring>
#include <mutex>

namespace
{
// Each test has a test view, whose handlers open the dialogs and record their calls in view.calls,
// and scripted message boxes.
class InfoDlgsTest : public SystemDlgTest
{
protected:
    void SetUp() override
    {
        SystemDlgTest::SetUp();
        // Set after the base set-up. With 1033 the language button reads "Chinese", which the
        // version-dialog tests expect.
        g_SystemLcid = 1033;
    }
    // Tries the id as each of four control types in turn and returns the text of the first match.
    // An id that matches none records a non-fatal failure and yields an empty string, so the test
    // goes on and its comparison fails visibly.
    static QString Text(QWidget& dialog, int id)
    {
        if (auto* label = Child<CTransparentStatic>(dialog, id))
            return label->text();
        if (auto* button = Child<QPushButton>(dialog, id))
            return button->text();
        if (auto* edit = Child<CSN_Edit>(dialog, id))
            return edit->text();
        if (auto* label = Child<CFontStatic>(dialog, id))
            return label->text();
        ADD_FAILURE() << "no control " << id;
        return {};
    }
    static void SetModel(const char* text)
    {
        // The lock is held across both the clear and the copy, so nothing else under g_SendLock
        // sees a half-written model. The buffer is zeroed first so a shorter model leaves no old
        // bytes, and a text longer than the buffer is cut to its size.
        std::lock_guard lock(g_SendLock);
        std::memset(g_DeviceModel, 0, sizeof g_DeviceModel);
        std::memcpy(g_DeviceModel, text, std::min(std::strlen(text), sizeof g_DeviceModel));
    }

    DialogTestView view;
    ScriptedMessageBoxes boxes;
};

// A g_UpgradeRunning of 1 is cleared just by constructing the dialog. With no device reply yet,
// the device label is empty and the serial edit holds only its "S/N:" prefix.
TEST_F(InfoDlgsTest, VersionDialogBeforeAnyReplyShowsNothingButTheFixedTexts)
{
    g_UpgradeRunning = 1;
    CVersionDlg dialog;
    EXPECT_EQ(g_UpgradeRunning, 0) << "opening the version dialog leaves no update mode";
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(Text(dialog, CVersionDlg::kDeviceLabel), QString());
    EXPECT_EQ(Text(dialog, CVersionDlg::kSerialEdit), QStringLiteral("S/N:"));
    EXPECT_EQ(Text(dialog, CVersionDlg::kFixedLabel), QStringLiteral("QAD-320-PRO(F)     2015"));
    EXPECT_EQ(Text(dialog, CVersionDlg::kQuitButton), QStringLiteral("Quit"));
    EXPECT_EQ(Text(dialog, CVersionDlg::kUpdateButton), QStringLiteral("Firmware Update"));
    EXPECT_EQ(Text(dialog, CVersionDlg::kLanguageButton), QStringLiteral("Chinese"));
    // isVisible() is false for every widget of an unshown window, so the dialog must be shown
    // before checking the hidden controls.
    dialog.show();
    EXPECT_FALSE(Child<CHyLink>(dialog, CVersionDlg::kWebLink)->isVisible());
    EXPECT_FALSE(Child<CTransparentStatic>(dialog, CVersionDlg::kHiddenLabel)->isVisible());
    EXPECT_TRUE(Child<CSN_Edit>(dialog, CVersionDlg::kSerialEdit)->isReadOnly());
}

// After a connection the version dialog shows the identity text whole (17 characters) and the
// About box its first 16.
TEST_F(InfoDlgsTest, TheDeviceVersionAfterAConnectionRead)
{
    // Asserted, because every later check depends on the identity having been read.
    ASSERT_TRUE(view.ConnectAndRead());
    const QString identity = QString::fromLatin1(SimulatedAmplifier::kIdentity);
    // Pins the length that the later left(16) comparison relies on: the 17-character identity
    // appears whole in the version label but loses its last character in the About box.
    ASSERT_EQ(identity.size(), 17);
    CVersionDlg version;
    EXPECT_EQ(Text(version, CVersionDlg::kDeviceLabel), identity);

    QString shown;
    QString title;
    // The handler is registered before view.OnAbout() opens the box. It copies what it sees into
    // locals, which are checked after the call returns, and closes the box to end the modal run.
    WhenModal<CAboutSoftDlg>(
        [&](CAboutSoftDlg& about)
        {
            shown = Text(about, CAboutSoftDlg::kDeviceVersion);
            title = about.windowTitle();
            EXPECT_EQ(Text(about, CAboutSoftDlg::kSoftwareVersion), QStringLiteral("KVR-6-V1.0.9"));
            EXPECT_EQ(Text(about, CAboutSoftDlg::kSoftwareCaption), QStringLiteral("Software Version:"));
            EXPECT_EQ(Text(about, CAboutSoftDlg::kDeviceCaption), QStringLiteral("Device Version:"));
            // Every About label, the spare and owner lines included, is drawn in white at font
            // height 16. The id is streamed so that a failure names its label.
            for (int id :
                 {CAboutSoftDlg::kSoftwareCaption, CAboutSoftDlg::kSpareLabel, CAboutSoftDlg::kDeviceCaption,
                  CAboutSoftDlg::kOwnerLine, CAboutSoftDlg::kSoftwareVersion, CAboutSoftDlg::kDeviceVersion})
            {
                CFontStatic* label = Child<CFontStatic>(about, id);
                EXPECT_EQ(label->TextColor(), QColor(255, 255, 255)) << id;
                EXPECT_EQ(label->FontHeight(), 16) << id;
            }
            about.close();
        });
    view.OnAbout();
    EXPECT_EQ(shown, identity.left(16));
    EXPECT_EQ(title, QStringLiteral("About"));

    // Trimmed on both sides; a serial text shows after "S/N:".
    SetModel("  QAD-X  ");
    // Nine bytes is the length of " SN-0042 " without its terminator. The serial buffer is zeroed
    // again at the end so that later tests see no serial.
    std::memcpy(g_DeviceSerial, " SN-0042 ", 9);
    CVersionDlg trimmed;
    EXPECT_EQ(Text(trimmed, CVersionDlg::kDeviceLabel), QStringLiteral("QAD-X"));
    EXPECT_EQ(Text(trimmed, CVersionDlg::kSerialEdit), QStringLiteral("S/N:SN-0042"));
    std::memset(g_DeviceSerial, 0, sizeof g_DeviceSerial);
}

TEST_F(InfoDlgsTest, TheLanguageButtonSwitchesTheProgramAndTheDialogStaysOpen)
{
    // Each system locale gives its own name for Chinese on the button: 1033 shows "Chinese" and
    // 2052 shows "中文".
    const struct
    {
        int lcid;
        const char* chineseName;
    } systems[] = {{1033, "Chinese"}, {2052, "中文"}};
    for (const auto& system : systems)
    {
        g_SystemLcid = system.lcid;
        // Each pass starts in English with an empty call log, so the exact call sequence can be
        // compared.
        g_Language = 0;
        view.calls.clear();
        CVersionDlg dialog;
        dialog.show();
        QPushButton* language = Child<QPushButton>(dialog, CVersionDlg::kLanguageButton);
        EXPECT_EQ(language->text(), QString::fromUtf8(system.chineseName));
        QTest::mouseClick(language, Qt::LeftButton);
        EXPECT_EQ(g_Language, 1);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于"));
        EXPECT_EQ(Text(dialog, CVersionDlg::kQuitButton), QStringLiteral("退出"));
        EXPECT_EQ(Text(dialog, CVersionDlg::kUpdateButton), QStringLiteral("设备固件更新"));
        EXPECT_EQ(language->text(), QStringLiteral("English"));
        // One press applies the language and then calls ShowPositionDelays, in that order, while
        // the dialog stays open. After the second press, ApplyLanguage has run twice.
        EXPECT_EQ(view.calls, (std::vector<std::string>{"ApplyLanguage", "ShowPositionDelays"}));
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(language, Qt::LeftButton);
        EXPECT_EQ(g_Language, 0);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(language->text(), QString::fromUtf8(system.chineseName));
        EXPECT_EQ(Text(dialog, CVersionDlg::kUpdateButton), QStringLiteral("Firmware Update"));
        EXPECT_EQ(view.Count("ApplyLanguage"), 2);
    }

    // Opened in Chinese: "帮助" at first, "关于" after two presses.
    g_Language = 1;
    CVersionDlg chinese;
    // Opening in Chinese gives a different title from the one the language switch sets. Each
    // OnLanguage call flips g_Language, so two calls end at 1 again.
    EXPECT_EQ(chinese.windowTitle(), QStringLiteral("帮助"));
    chinese.OnLanguage();
    chinese.OnLanguage();
    EXPECT_EQ(g_Language, 1);
    EXPECT_EQ(chinese.windowTitle(), QStringLiteral("关于"));
}

TEST_F(InfoDlgsTest, VersionDialogKeysAndButtons)
{
    CVersionDlg dialog;
    dialog.show();
    dialog.activateWindow();
    // Keys go to the focused widget, so the window must be active before focus can be set and
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
    {
        QPushButton* update = Child<QPushButton>(dialog, CVersionDlg::kUpdateButton);
        update->setFocus();
        ASSERT_TRUE(update->hasFocus());
        QTest::keyClick(update, key);
        EXPECT_TRUE(dialog.isVisible()) << "neither key ends the dialog";
        // None of the three keys presses the update button or ends the dialog, and result() stays
        // 0.
        EXPECT_EQ(QApplication::focusWidget(), &dialog) << "the focus moves to the dialog itself";
    }
    EXPECT_EQ(dialog.result(), 0);

    // The update button leads to the firmware dialog; quit does not.
    bool firmwareOpened = false;
    // Two handlers are queued in order: the version dialog's handler clicks update, then the
    // firmware dialog's handler records that it opened and closes it.
    WhenModal<CVersionDlg>(
        [](CVersionDlg& d)
        { QTest::mouseClick(Child<QPushButton>(d, CVersionDlg::kUpdateButton), Qt::LeftButton); });
    WhenModal<CUpgradeDlg>(
        [&](CUpgradeDlg& d)
        {
            firmwareOpened = true;
            d.close();
        });
    view.OnVersionButton();
    EXPECT_TRUE(firmwareOpened);

    int result = -1;
    WhenModal<CVersionDlg>(
        [&](CVersionDlg& d)
        {
            QTest::mouseClick(Child<QPushButton>(d, CVersionDlg::kQuitButton), Qt::LeftButton);
            // The result is read inside the handler, while the dialog still exists.
            result = d.result();
        });
    view.OnVersionButton();
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(InfoDlgsTest, ModelSelectionSwitchesOnlyToTheOtherLayout)
{
    // For each starting layout, the checked button matches m_bDualSub. Clicking the checked one
    // changes nothing and the dialog stays open. Clicking the other one flips m_bDualSub and calls
    // SetModelVariant with the new value. It sets g_Ch56Mode to 255 when leaving 1 and 0 when
    // leaving 0, and ends the dialog with 1 or 2 respectively.
    for (int startDual : {1, 0})
    {
        SCOPED_TRACE(startDual);
        view.m_bDualSub = startDual;
        view.calls.clear();
        int result = -1;
        bool stayedAfterSame = false;
        WhenModal<CSelectModalDlg>(
            [&](CSelectModalDlg& d)
            {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Modal"));
                CBitButton* dual = Child<CBitButton>(d, CSelectModalDlg::kDualSubButton);
                CBitButton* centre = Child<CBitButton>(d, CSelectModalDlg::kCenterButton);
                EXPECT_EQ(dual->GetCheck(), startDual);
                EXPECT_EQ(centre->GetCheck(), 1 - startDual);
                EXPECT_EQ(dual->size(), QSize(154, 155));
                // right() is the last pixel column, x+width-1, so this check lets the 154-pixel
                // picture reach the dialog's edge.
                EXPECT_LE(dual->geometry().right(), d.width()) << "the picture fits the dialog";
                // The layout in use: nothing happens.
                QTest::mouseClick(startDual ? dual : centre, Qt::LeftButton);
                stayedAfterSame = d.isVisible();
                QTest::mouseClick(startDual ? centre : dual, Qt::LeftButton);
                result = d.result();
            });
        view.OnSelectModel();
        EXPECT_TRUE(stayedAfterSame);
        EXPECT_EQ(view.m_bDualSub, 1 - startDual);
        EXPECT_EQ(view.calls,
                  std::vector<std::string>{startDual ? "SetModelVariant(0)" : "SetModelVariant(1)"});
        EXPECT_EQ(g_Ch56Mode, startDual ? 255 : 0);
        EXPECT_EQ(result, startDual ? 1 : 2);
    }
}

TEST_F(InfoDlgsTest, ChannelTypeQuestionResults)
{
    const struct
    {
        int button; // 0: the close box, -1: Esc
        // The default button gives 1, the empty button gives 3, and cancel, the close box and Esc
        // all give 2.
        int result;
    } cases[] = {{CSPEKDlg::kDefaultButton, 1},
                 {CSPEKDlg::kEmptyButton, 3},
                 {CSPEKDlg::kCancelButton, 2},
                 {0, 2},
                 {-1, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        int result = -1;
        WhenModal<CSPEKDlg>(
            [&](CSPEKDlg& d)
            {
                // Any positive entry is taken as a button id, which is why the close box and Esc
                // are coded as 0 and -1.
                if (c.button > 0)
                    QTest::mouseClick(Child<CBitButton>(d, c.button), Qt::LeftButton);
                else if (c.button == 0)
                    d.close();
                else
                    QTest::keyClick(&d, Qt::Key_Escape);
            });
        CSPEKDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Channel Type"));
        // The texts are checked before DoModal, since the queued handler ends the modal run as
        // soon as the dialog starts it.
        EXPECT_EQ(Text(dialog, CSPEKDlg::kQuestionLabel), QStringLiteral("Clear all channel types?"));
        result = dialog.DoModal();
        EXPECT_EQ(result, c.result);
    }
    g_Language = 1;
    // This dialog is never run; it only shows the Chinese title, question and default-button
    // picture.
    CSPEKDlg chinese;
    EXPECT_EQ(chinese.windowTitle(), QStringLiteral("通道类型"));
    EXPECT_EQ(Text(chinese, CSPEKDlg::kQuestionLabel), QStringLiteral("是否清除通道类型?"));
    EXPECT_EQ(Child<CBitButton>(chinese, CSPEKDlg::kDefaultButton)->CurrentBitmapId(), 793);
}
} // namespace

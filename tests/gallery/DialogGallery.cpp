// The dialogs' part of the gallery: the firmware update, the device lock, the version, About,
// model-selection and channel-type dialogs, the source volumes, the mix matrix and the limiter, in
// both languages, each over a view connected to the simulated amplifier.

#include "SystemDlgTestSupport.h"

#include "AboutSoftDlg.h"
#include "CurSYSDlg.h"
#include "DeviceGlobals.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LimiterDlg.h"
#include "MyEncrypt.h"
#include "SPEKDlg.h"
#include "SelectModalDlg.h"
#include "SvolumeDLG.h"
#include "UpgradeDlg.h"
#include "VersionDlg.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace
{
// Fixture for dialog pictures: it extends SystemDlgTest with a view that the dialogs are opened
// over.
class DialogGallery : public SystemDlgTest
{
protected:
    void SetUp() override
    {
        SystemDlgTest::SetUp();
        // Set after the base SetUp, so this value holds for every test here.
        g_SystemLcid = 1033;
    }

    // Each language in turn, with the picture's name suffix.
    template <typename Draw> static void ForEachLanguage(Draw draw)
    {
        // Sets the global language to 0 and then 1 before each pass; the suffix tells the two
        // pictures apart.
        for (int language : {0, 1})
        {
            g_Language = language;
            draw(language ? QStringLiteral("_zh") : QStringLiteral("_en"));
        }
    }

    // Shows the window and makes it active, as the user sees it.
    static void ShowActive(QWidget& window)
    {
        // Activation is waited for, so the saved picture shows the window's active look.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }

    // A fresh view for each test, used as the dialogs' parent and data source.
    DialogTestView view;
};

TEST_F(DialogGallery, FirmwareUpdateHalfway)
{
    g_FirmwarePath = "/home/user/DataFile/QAD-320-PRO_V3.1.dsp";
    ForEachLanguage(
        [&](const QString& suffix)
        {
            // The dialog takes the view's connection and firmware settings, and the view as its
            // parent.
            CUpgradeDlg dialog(*view.Connection(), view.m_FirmwareSettings, &view);
            dialog.show();
            auto* bar = Child<CGradientProgressCtrl>(dialog, CUpgradeDlg::kProgressBar);
            ASSERT_NE(bar, nullptr);
            // Range and position are set by hand, so the shot shows a bar 40% full without running
            // an update.
            bar->SetRange(0, 100);
            bar->SetPos(40);
            SaveToGallery(dialog, QStringLiteral("upgrade_dlg") + suffix);
        });
}

TEST_F(DialogGallery, DeviceLockSettingAndVerifying)
{
    ForEachLanguage(
        [&](const QString& suffix)
        {
            // The lock dialog is shot in its setting mode (1) and then its verifying mode (0).
            for (int setMode : {1, 0})
            {
                CMyEncrypt dialog;
                dialog.SetMode(static_cast<std::uint8_t>(setMode));
                // OnInitDialog runs after SetMode, so the mode-dependent setup uses the chosen
                // mode.
                dialog.OnInitDialog();
                dialog.show();
                // Four characters are typed into the password field so the shot shows it filled.
                QTest::keyClicks(Child<QLineEdit>(dialog, CMyEncrypt::kPasswordEdit), QStringLiteral("1234"));
                SaveToGallery(dialog,
                              (setMode ? QStringLiteral("lock_dlg_set") : QStringLiteral("lock_dlg_verify")) +
                                  suffix);
            }
        });
}

TEST_F(DialogGallery, VersionAboutModelAndChannelType)
{
    // The connection and read must succeed first, so the dialogs show data read from the simulated
    // amplifier.
    ASSERT_TRUE(view.ConnectAndRead());
    std::memcpy(g_DeviceSerial, "SN 2015-0611-0042", 17);
    ForEachLanguage(
        [&](const QString& suffix)
        {
            {
                CVersionDlg dialog;
                dialog.show();
                SaveToGallery(dialog, QStringLiteral("version_dlg") + suffix);
            }
            {
                CAboutSoftDlg dialog;
                dialog.m_strDeviceVersion = QStringLiteral("QAD-330-31EQ-V3.");
                dialog.OnInitDialog();
                dialog.show();
                SaveToGallery(dialog, QStringLiteral("about_dlg") + suffix);
            }
            {
                // Set before the model-selection dialog is created, so it is built with this
                // setting.
                view.m_bDualSub = 1;
                CSelectModalDlg dialog;
                dialog.SetView(&view);
                dialog.show();
                SaveToGallery(dialog, QStringLiteral("select_modal_dlg") + suffix);
            }
            {
                CSPEKDlg dialog;
                dialog.show();
                SaveToGallery(dialog, QStringLiteral("spek_dlg") + suffix);
            }
        });
    // The serial is zeroed once both languages are done, so it does not reach later tests.
    std::memset(g_DeviceSerial, 0, sizeof g_DeviceSerial);
}

TEST_F(DialogGallery, SourceVolumes)
{
    {
        // The volumes are written while g_SendLock is held; the block ends before any dialog is
        // opened, so the lock is free again.
        std::lock_guard lock(g_SendLock);
        const std::array<std::uint8_t, 5> volumes{80, 65, 50, 35, 100};
        std::copy(volumes.begin(), volumes.end(), g_SourceVolumes);
    }
    ForEachLanguage(
        [&](const QString& suffix)
        {
            CSvolumeDLG dialog;
            dialog.SetView(&view);
            ShowActive(dialog);
            SaveToGallery(dialog, QStringLiteral("source_volume_dlg") + suffix);
        });
}

TEST_F(DialogGallery, MixMatrixWithALevelInEveryCell)
{
    // Each of the six outputs gets twelve levels from (o * 12 + i) * 29 % 101, always 0 to 100:
    // output 0, input 4 gives 116 % 101 = 15; output 5, input 11 gives 2059 % 101 = 39.
    for (int o = 0; o < 6; ++o)
    {
        std::array<std::uint8_t, 12> levels{};
        for (int i = 0; i < 12; ++i)
            levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((o * 12 + i) * 29 % 101);
        CKTV_OutData& out = *view.GetModel()->GetOutData(o);
        // The same twelve levels go to both the low and the high mix of the output.
        out.SetMixLow(levels.data());
        out.SetMixHigh(levels.data());
    }
    ForEachLanguage(
        [&](const QString& suffix)
        {
            CLimiterDlg dialog;
            dialog.SetView(&view);
            // The dialog reads the view's model, which holds the levels written above.
            dialog.m_pData = view.GetModel();
            dialog.SetChannel(g_CurrentChannel);
            // The dialog has to be created over the view before it is shown; the test stops if
            // that fails.
            ASSERT_TRUE(dialog.Create(&view));
            ShowActive(dialog);
            SaveToGallery(dialog, QStringLiteral("mix") + suffix);
        });
}

TEST_F(DialogGallery, Limiter)
{
    ForEachLanguage(
        [&](const QString& suffix)
        {
            CCurSYSDlg dialog;
            // The dialog is given the view's model before it is shown.
            dialog.m_pData = view.GetModel();
            ShowActive(dialog);
            SaveToGallery(dialog, QStringLiteral("limiter") + suffix);
        });
}
} // namespace

// Start-up in its order: the registration switches end it at once, every start is in English,
// exactly one view in the frame without a menu bar, nothing of the command line is opened.

#include "MainViewFixture.h"

#include "KVR6App.h"
#include "NameField.h"
#include "NumEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>

namespace
{
// Each test gets fresh settings and claims folders and a new program whose port factory makes a
// SimHidPort over amp on each call; amp is declared before program, so amp is destroyed after it.
class StartupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // ResetAppState runs here and again at the end of TearDown, so globals left by another
        // test neither leak in nor leak out.
        ResetAppState();
        m_Settings = TestFolder("settings");
        // Native user-scope settings are read and written under this test's folder rather than the
        // account's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_Settings.string()));
        m_Claims = TestFolder("claims");
        program = std::make_unique<CKVR6App>([this] { return std::make_unique<SimHidPort>(amp); },
                                             m_Claims.string());
    }
    void TearDown() override
    {
        // The program goes first so it is gone before its claims folder is removed; the default
        // locale is put back because a test sets it to Chinese.
        program.reset();
        QLocale::setDefault(QLocale::c());
        std::filesystem::remove_all(m_Claims);
        std::filesystem::remove_all(m_Settings);
        ResetAppState();
    }

    // Counts only the top-level widgets that are shown; hidden top-level widgets are not counted.
    static int VisibleWindows()
    {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                ++count;
        return count;
    }

    SimulatedAmplifier amp;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CKVR6App> program;

private:
    std::filesystem::path m_Settings;
    std::filesystem::path m_Claims;
};
} // namespace

TEST_F(StartupTest, StartsInEnglishWithOneViewInTheFrameAndNoMenuBar)
{
    // The language globals and the default locale are set to Chinese beforehand, so the zeros
    // after InitInstance show that start-up resets them rather than keeping them.
    g_Language = 1;
    g_MsgLanguage = 1;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_TRUE(program->InitInstance({QStringLiteral("qad-320-pro")}));
    EXPECT_EQ(g_Language, 0);
    EXPECT_EQ(g_MsgLanguage, 0);
    EXPECT_EQ(g_CurrentChannel, 0);
    EXPECT_EQ(g_CurrentPage, 3);
    CMainFrame* frame = program->MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(frame->findChildren<CKVR6View*>().size(), 1);
    EXPECT_EQ(program->View()->parentWidget(), frame->ChildFrame());
    EXPECT_EQ(frame->ChildFrame()->geometry(), QRect(0, 0, 1284, 669)) << "the child fills the frame";
    EXPECT_EQ(g_MainView, program->View());
    EXPECT_EQ(g_DialogBrush, QColor(227, 228, 238));
    EXPECT_EQ(VisibleWindows(), 1);
    // g_ChangeStamp reaching 1 within PumpUntil's wait is taken as the amplifier's first read.
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; })) << "the amplifier is read at start-up";
    EXPECT_EQ(program->ExitInstance(), 0);
}

// One command-line argument, and whether InitInstance should go on to open the window.
struct SwitchCase
{
    const char* argument;
    bool startsWindow;
};

class RegistrationSwitchTest : public StartupTest, public testing::WithParamInterface<SwitchCase>
{
};

// The switches count only as a whole argument after "-" or "/", in any case; they end start-up
// at once and successfully, without a window.
TEST_P(RegistrationSwitchTest, EndsStartUpOnlyForAWholeSwitch)
{
    const SwitchCase& c = GetParam();
    const bool started =
        program->InitInstance({QStringLiteral("qad-320-pro"), QString::fromUtf8(c.argument)});
    EXPECT_EQ(started, c.startsWindow);
    if (!c.startsWindow)
    {
        // Ending early still counts as success: the exit code is 0 and no frame is ever made.
        EXPECT_EQ(program->ExitCode(), 0);
        EXPECT_EQ(program->MainFrame(), nullptr);
        EXPECT_EQ(VisibleWindows(), 0);
    }
    else
    {
        EXPECT_EQ(VisibleWindows(), 1);
    }
}

// Both prefixes and mixed case end start-up; a missing prefix, trailing letters, a doubled dash or
// another switch let it go on.
INSTANTIATE_TEST_SUITE_P(Switches, RegistrationSwitchTest,
                         testing::Values(SwitchCase{"/RegServer", false}, SwitchCase{"-unregserver", false},
                                         SwitchCase{"-REGSERVER", false}, SwitchCase{"/UnRegServer", false},
                                         SwitchCase{"RegServer", true}, SwitchCase{"-RegServerX", true},
                                         SwitchCase{"--RegServer", true}, SwitchCase{"/Embedding", true}),
                         [](const testing::TestParamInfo<SwitchCase>& info)
                         {
                             // Builds the test name from the argument, with each character that is
                             // not a letter or digit turned into an underscore; for example,
                             // "--RegServer" with true gives "__RegServer_Starts".
                             std::string name;
                             for (const char* p = info.param.argument; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + (info.param.startsWindow ? "_Starts" : "_Ends");
                         });

TEST_F(StartupTest, AFileNamedOnTheCommandLineOpensNothing)
{
    // A preset file of another name than the fresh image's.
    const std::filesystem::path folder = TestFolder("file");
    const std::filesystem::path file = folder / "stage.dsps";
    // InitData gives a fresh image whose name is then replaced; the writer document is scoped so
    // it is destroyed before the program starts.
    InitData();
    CopyStringToField(g_CurrentPreset.name, kPresetNameBytes, "FROM THE FILE");
    {
        CKVR6Doc writer;
        ASSERT_TRUE(writer.SerializePreset(file, FileMode::Store));
    }
    // With the amplifier unplugged, the preset cannot be read from it, so the name after start-up
    // comes only from what start-up itself loads.
    amp.Unplug();
    ASSERT_TRUE(
        program->InitInstance({QStringLiteral("qad-320-pro"), QString::fromStdString(file.string())}));
    EXPECT_NE(BytesToString(g_CurrentPreset.name, kPresetNameBytes), "FROM THE FILE");
    EXPECT_EQ(static_cast<QLineEdit*>(program->View()->Control(1002))->text().toStdString(), "");
    std::filesystem::remove_all(folder);
}

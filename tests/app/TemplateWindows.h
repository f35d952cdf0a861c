#pragma once

// Every window laid out on a dialog template, as the program opens it through the real main window,
// in both languages: the cases and the fixture that opens each one and looks at it as the user
// meets it (from inside its own loop when it is modal).

#include "MainViewFixture.h"

#include "AboutSoftDlg.h"
#include "All_Link_Dlg.h"
#include "BitButton.h"
#include "CH_Link_Dlg.h"
#include "CurSYSDlg.h"
#include "DataViewDlg.h"
#include "InputSourceNameDlg.h"
#include "LimiterDlg.h"
#include "MyEncrypt.h"
#include "ProgramDlg.h"
#include "SPEKDlg.h"
#include "SelectModalDlg.h"
#include "SkinDialog.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"
#include "SvolumeDLG.h"
#include "UpgradeDlg.h"
#include "VersionDlg.h"

#include <QAbstractButton>
#include <QTimer>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Control ids of two controls the template places one over the other.
using Overlap = std::pair<int, int>;

struct WindowCase
{
    const char* name;
    // Opens the window through the view; a modal window is open while this runs.
    std::function<void(CKVR6View&)> open;
    // The window once it is visible, or null.
    std::function<QWidget*(CKVR6View&)> window;
    // Group boxes and pictures the template places other controls on: a control wholly inside one
    // of them stands there on purpose.
    std::vector<int> holders = {};
    std::vector<Overlap> overlaps = {};
    // What the user does in the window before it is looked at (nothing when null).
    std::function<void(QWidget&)> prepare = nullptr;
};

inline void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class Dialog> QWidget* Modal(CKVR6View&)
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// The controls the window shows (its own children, or theirs too), not windows of their own.
inline std::vector<QWidget*> ShownControls(QWidget& window, Qt::FindChildOptions depth)
{
    std::vector<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(depth))
        if (!child->isWindow() && child->isVisibleTo(&window) && !child->geometry().isEmpty())
            controls.push_back(child);
    return controls;
}

inline std::string Describe(const QWidget* control)
{
    const QRect r = control->geometry();
    std::ostringstream text;
    text << ControlId(control) << " (" << control->metaObject()->className() << " at " << r.x() << ","
         << r.y() << " " << r.width() << "x" << r.height() << ")";
    return text.str();
}

class TemplateWindowTest : public MainViewFixture,
                           public testing::WithParamInterface<std::tuple<WindowCase, int>>
{
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        OpenLive();
        if (std::get<1>(GetParam()) != 0)
            view->OnLanguageMenu();
        ASSERT_EQ(g_Language, std::get<1>(GetParam()));
    }

    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != frame.get() && window->isVisible() && window != g_TransferDlg)
                window->close();
        MainViewFixture::TearDown();
    }

public:
    // Opens the case's window, lays it out as the user meets it and checks it from inside its own
    // loop when it is modal; then closes it and every modal window opened on the way.
    void OpenAndCheck(const WindowCase& c, const std::function<void(QWidget&, const WindowCase&)>& check)
    {
        bool checked = false;
        QTimer timer;
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             if (checked)
                             {
                                 if (QWidget* modal = QApplication::activeModalWidget())
                                     modal->close();
                                 return;
                             }
                             QWidget* window = c.window(*view);
                             if (window == nullptr || !window->isVisible())
                                 return;
                             checked = true;
                             if (c.prepare)
                                 c.prepare(*window);
                             QApplication::processEvents();
                             check(*window, c);
                             if (QApplication::activeModalWidget() == nullptr && window != view &&
                                 window != view->OutputPanel())
                                 window->close();
                         });
        timer.start();
        c.open(*view);
        EXPECT_TRUE(PumpUntil([&] { return checked && QApplication::activeModalWidget() == nullptr; }))
            << "the window never showed";
    }
};

// The second channel joins group 1, whose one member (CH1) offers the link modes, or whose two
// members (CH1, CH3) have one already.
inline void JoinAsSecondMember(CKVR6View& view, bool offerModes)
{
    g_ViewLinkGroup[0] = 1;
    g_ViewLinkMode[0] = 255;
    if (!offerModes)
    {
        g_ViewLinkGroup[2] = 1;
        g_ViewLinkMode[0] = g_ViewLinkMode[2] = 1;
    }
    view.ShowLinkPopup(1);
    view.OnLinkGroupSelected(1);
}

// The mix window's CH5 column: the template puts its fields 50 units right of its faders, less
// than the faders' 64-pixel track, so each field covers the last two pixels of its fader.
inline std::vector<Overlap> MixCh5FieldsOverFaders()
{
    std::vector<Overlap> overlaps;
    constexpr int kCh5 = 4 * CLimiterDlg::kInputs;
    for (int i = 0; i < CLimiterDlg::kInputs; ++i)
        overlaps.push_back({CLimiterDlg::kSliderId + kCh5 + i, CLimiterDlg::kFieldId + kCh5 + i});
    return overlaps;
}

// The name entry of the save dialog, as its first preset button asks for it.
inline void OpenNameEntry(CKVR6View& view)
{
    QTimer::singleShot(0,
                       []
                       {
                           if (auto* save = qobject_cast<CSourceSaveDlg*>(QApplication::activeModalWidget()))
                               QTest::mouseClick(save->PresetButton(1), Qt::LeftButton);
                       });
    view.OnPresetStore();
}

// A window no control of the program opens, built and shown as its caller would.
template <class Dialog, auto Prepare> void ShowUnlaunched(CKVR6View& view)
{
    auto* dialog = new Dialog(&view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Prepare(*dialog);
    dialog->open();
}

inline void PairForm(CCH_Link_Dlg& dialog)
{
    dialog.m_nForm = 0;
    dialog.m_strOption = {QStringLiteral("Copy from left to right"),
                          QStringLiteral("Copy from right to left"),
                          QStringLiteral("Link only - Keep the current settings of two channels"), QString()};
}

// The whole car's choice needs no inputs.
inline void WholeCar(CAll_Link_Dlg&) {}

inline const WindowCase kTemplateWindows[] = {
    {.name = "MainView", .open = [](CKVR6View&) {}, .window = [](CKVR6View& v) -> QWidget* { return &v; }},
    {.name = "MainViewLocked",
     .open = [](CKVR6View& v) { v.ShowLockedLayout(0); },
     .window = [](CKVR6View& v) -> QWidget* { return &v; }},
    {.name = "OutputEditor",
     .open = [](CKVR6View&) {},
     .window = [](CKVR6View& v) -> QWidget* { return v.OutputPanel(); }},
    {.name = "LinkPopup",
     .open = [](CKVR6View& v) { v.ShowLinkPopup(0); },
     .window = [](CKVR6View& v) -> QWidget* { return v.LinkPopup(); }},
    {.name = "LinkJoinCopy",
     .open = [](CKVR6View& v) { JoinAsSecondMember(v, true); },
     .window = Modal<CCH_Link_Dlg>},
    {.name = "LinkJoinLevel",
     .open = [](CKVR6View& v) { JoinAsSecondMember(v, true); },
     .window = Modal<CCH_Link_Dlg>,
     .prepare =
         [](QWidget& w) {
             QTest::mouseClick(static_cast<CCH_Link_Dlg&>(w).Button(CCH_Link_Dlg::kOptionIds[1]),
                               Qt::LeftButton);
         }},
    {.name = "LinkJoinThirdMember",
     .open = [](CKVR6View& v) { JoinAsSecondMember(v, false); },
     .window = Modal<CCH_Link_Dlg>},
    {.name = "LinkPair", .open = ShowUnlaunched<CCH_Link_Dlg, PairForm>, .window = Modal<CCH_Link_Dlg>},
    {.name = "WholeCarLink", .open = ShowUnlaunched<CAll_Link_Dlg, WholeCar>, .window = Modal<CAll_Link_Dlg>},
    {.name = "DelayWindow",
     .open = [](CKVR6View& v) { v.OpenDelayWindow(); },
     .window = [](CKVR6View& v) -> QWidget* { return v.DelayWindow(); }},
    {.name = "MixWindow",
     .open = [](CKVR6View& v) { v.OnMixWindowButton(); },
     .window = [](CKVR6View& v) -> QWidget* { return v.MixWindow(); },
     .overlaps = MixCh5FieldsOverFaders()},
    {.name = "ParameterTable",
     .open = [](CKVR6View& v) { v.OnDataViewButton(); },
     .window = Modal<CDataViewDlg>},
    {.name = "Limiter", .open = [](CKVR6View& v) { v.OnSystemButton(); }, .window = Modal<CCurSYSDlg>},
    {.name = "ChannelType", .open = [](CKVR6View& v) { v.OnChannelTypeDialog(); }, .window = Modal<CSPEKDlg>},
    {.name = "PresetManager",
     .open = [](CKVR6View& v) { v.OnProgramButton(); },
     .window = Modal<CProgramDlg>,
     .holders = {CProgramDlg::kGroupBoxId}},
    {.name = "QuickSelect",
     .open = [](CKVR6View& v) { v.OnSourcePopupButton(); },
     .window = [](CKVR6View& v) -> QWidget* { return v.m_pSourceChangeDlg.data(); }},
    {.name = "PresetLoad", .open = [](CKVR6View& v) { v.OnPresetRecall(); }, .window = Modal<CSourceLoadDlg>},
    {.name = "PresetSave", .open = [](CKVR6View& v) { v.OnPresetStore(); }, .window = Modal<CSourceSaveDlg>},
    {.name = "NameEntry", .open = OpenNameEntry, .window = Modal<CInputSourceNameDlg>},
    {.name = "FirmwareUpdate",
     .open = [](CKVR6View& v) { v.OnFirmwareUpdate(); },
     .window = Modal<CUpgradeDlg>},
    {.name = "SourceVolume", .open = [](CKVR6View& v) { v.OnSourceVolume(); }, .window = Modal<CSvolumeDLG>},
    {.name = "About", .open = [](CKVR6View& v) { v.OnAbout(); }, .window = Modal<CAboutSoftDlg>},
    {.name = "Version", .open = [](CKVR6View& v) { v.OnVersionButton(); }, .window = Modal<CVersionDlg>},
    {.name = "ModelSelection",
     .open = [](CKVR6View& v) { v.OnSelectModel(); },
     .window = Modal<CSelectModalDlg>},
    {.name = "LockSet", .open = [](CKVR6View& v) { v.OnLockButton(); }, .window = Modal<CMyEncrypt>},
    {.name = "LockVerify",
     .open =
         [](CKVR6View& v)
     {
         v.ShowLockedLayout(0);
         v.OnLockButton();
     },
     .window = Modal<CMyEncrypt>},
    {.name = "TransferProgress",
     .open = [](CKVR6View& v) { v.ShowTransferPopup(54, 1); },
     .window = [](CKVR6View&) -> QWidget* { return g_TransferDlg; }},
};

// Every case, in English (0) and in Chinese (1).
inline auto EveryTemplateWindowInBothLanguages()
{
    return testing::Combine(testing::ValuesIn(kTemplateWindows), testing::Values(0, 1));
}

// The case's name and language, as the test's name.
inline std::string TemplateWindowName(const testing::TestParamInfo<std::tuple<WindowCase, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) != 0 ? "Chinese" : "English");
}

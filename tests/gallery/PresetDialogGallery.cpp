// The preset dialogs' part of the gallery: the manager, the load and save dialogs, the name
// entry and the quick-select popup, over distinct device presets, in both languages. Two presets
// carry the widest names a preset holds, 15 capital W and seven Chinese characters, so that the
// pictures show how the list and the buttons show them.

#include "PresetTestSupport.h"

#include "BitButton.h"
#include "InputSourceNameDlg.h"
#include "NameField.h"
#include "ProgramDlg.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace
{
using namespace presettest;

class PresetDialogGallery : public PresetTest
{
protected:
    static void Save(QWidget* window, const QString& name)
    {
        window->show();
        QCoreApplication::processEvents();
        SaveToGallery(*window, InLanguage(name));
    }
};

TEST_F(PresetDialogGallery, EveryPresetDialogInBothLanguages)
{
    for (int language : {0, 1})
    {
        PresetTestView view;
        g_Language = language;
        g_MsgLanguage = language;
        MakeDevicePresetsDistinct(view.amp);
        ASSERT_TRUE(view.Connect());
        CopyStringToField(g_PresetBanks[2].name, 16, Utf8ToGbk("现场 Live"));
        CopyStringToField(g_PresetBanks[3].name, 16, "WWWWWWWWWWWWWWW");
        CopyStringToField(g_PresetBanks[4].name, 16, Utf8ToGbk("流行音乐现场版"));

        CProgramDlg manager(&view);
        manager.m_pView = &view;
        manager.m_bConnected = 1;
        manager.OnInitDialog();
        manager.PresetList()->selectRow(2);
        manager.OnClickPresetList();
        Save(&manager, QStringLiteral("program_dlg"));

        CSourceLoadDlg* load = view.PresetLoadDlg();
        load->SetView(&view);
        load->OnInitDialog();
        load->PathEdit()->setText(QStringLiteral("/home/user/presets/club.dsps"));
        Save(load, QStringLiteral("source_load_dlg"));
        load->OnDestroy();
        load->hide();

        CSourceSaveDlg* save = view.PresetSaveDlg();
        save->SetView(&view);
        save->OnInitDialog();
        save->PresetButton(2)->SetHover(true);
        Save(save, QStringLiteral("source_save_dlg"));
        save->OnDestroy();
        save->hide();

        std::uint8_t buffer[16] = {};
        CopyStringToField(buffer, sizeof buffer, Utf8ToGbk(language ? "音效3" : "Source3"));
        CInputSourceNameDlg entry(&view);
        entry.SetBuffer(buffer);
        entry.OnInitDialog();
        Save(&entry, QStringLiteral("input_source_name_dlg"));

        view.OnSourcePopupButton();
        auto* popup = qobject_cast<CSourceChangeDlg*>(view.m_pSourceChangeDlg.data());
        ASSERT_NE(popup, nullptr);
        popup->PresetButton(2)->SetHover(true);
        Save(popup, QStringLiteral("source_change_dlg"));
        popup->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

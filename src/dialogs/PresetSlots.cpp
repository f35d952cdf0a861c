/*
 * Shared helpers of the preset dialogs for the device's six preset names. Each name lives as
 * fixed-size GBK bytes in g_PresetBanks; it is read out as a QString for captions and written back
 * from the name entry. StoreNamed and DeleteName chain the bank change with the live image
 * g_CurrentPreset and the view's send calls. The rest places and styles the preset buttons, builds
 * the right-click menu and shapes preset file names. Every text follows g_Language and is Chinese
 * when that value is non-zero.
 */
#include "PresetSlots.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "InputSourceNameDlg.h"
#include "MessageBoxPort.h"
#include "NameField.h"
#include "PopupMenuPort.h"
#include "ProgramFont.h"
#include "ViewServices.h"

#include <QCursor>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string>

namespace PresetSlots
{
namespace
{
constexpr int kSysPreset = 134;
constexpr int kButtonNormal = 463;
constexpr int kButtonHover = 459;
constexpr int kButtonDown = 464;
constexpr int kButtonFontHeight = 16;
constexpr int kFirstColumn = 30;
constexpr int kColumnStep = 154;
constexpr int kFirstRow = 30;
constexpr int kRowStep = 38;

bool IsPreset(int preset)
{
    return preset >= 1 && preset <= kPresets;
}

// There is no range check here: preset n is index n - 1, and every caller tests IsPreset first.
PresetImage& Bank(int preset)
{
    return g_PresetBanks[preset - 1];
}
} // namespace

QString DefaultText(int preset)
{
    // For preset 3 in English this gives "Source3".
    return (g_Language != 0 ? QStringLiteral("音效") : QStringLiteral("Source")) + QString::number(preset);
}

QString BankName(int preset)
{
    if (!IsPreset(preset))
        return {};
    return QString::fromStdString(GbkToUtf8(BytesToString(Bank(preset).name, kPresetNameBytes)));
}

QString ButtonText(int preset, bool connected)
{
    // Example: connected, with bank 2 named "Live", gives "Live". Connected with an empty bank 2,
    // or not connected, gives "Source2".
    const QString name = connected ? BankName(preset) : QString();
    return name.isEmpty() ? DefaultText(preset) : name;
}

void SetBankName(int preset, const QString& text)
{
    if (!IsPreset(preset))
        return;
    CopyStringToField(Bank(preset).name, kPresetNameBytes, Utf8ToGbk(text.toStdString()));
}

void ClearBankName(int preset)
{
    // All 16 bytes are zeroed, so BankName then returns empty and the default caption shows.
    if (IsPreset(preset))
        std::memset(Bank(preset).name, 0, kPresetNameBytes);
}

void CopyBankNameToLive(int preset)
{
    if (IsPreset(preset))
        std::memcpy(g_CurrentPreset.name, Bank(preset).name, kPresetNameBytes);
}

bool ConfirmDelete(QWidget* parent)
{
    const QString text = g_Language != 0 ? QStringLiteral("是否删除本组音效数据?")
                                         : QStringLiteral("Are you delete this Source Data?");
    return ShowMessageBox(text, MessageBoxPort::OkCancel, MessageBoxPort::NoIcon, parent) ==
           MessageBoxPort::IdOk;
}

void ShowNameMessage(const char* chinese, const char* english, QWidget* parent)
{
    ShowMessageBox(QString::fromUtf8(g_Language != 0 ? chinese : english), MessageBoxPort::Ok,
                   MessageBoxPort::NoIcon, parent);
}

bool StoreNamed(CViewServices* view, QWidget* parent, int preset, const QString& current)
{
    if (!IsPreset(preset))
        return false;
    std::uint8_t buffer[kPresetNameBytes] = {};
    // The buffer starts as the current caption converted to GBK; the entry dialog edits this
    // buffer in place through SetBuffer.
    CopyStringToField(buffer, sizeof buffer, Utf8ToGbk(current.toStdString()));

    CInputSourceNameDlg entry(parent);
    entry.SetBuffer(buffer);
    if (entry.DoModal() != MessageBoxPort::IdOk)
        return false;
    // A cancel has already returned above, so both a cancel and a refused blank name leave bank n
    // as it was.
    if (IsBlank(FieldToString(buffer, sizeof buffer)))
    {
        ShowNameMessage("组名不能全为空格!", "The name can not be all spaces!", parent);
        return false;
    }
    // The order matters: the bank takes the name first, the live image copies it from the bank,
    // then the view shows the live name and sends preset n.
    std::memcpy(Bank(preset).name, buffer, kPresetNameBytes);
    CopyBankNameToLive(preset);
    if (view != nullptr)
    {
        view->ShowCurrentPresetName();
        view->DownloadPreset(preset, 1);
    }
    return true;
}

bool DeleteName(CViewServices* view, QWidget* parent, int preset)
{
    // The question is asked before g_ChangeStamp is tested, so with g_ChangeStamp at zero the
    // person is still asked and false comes back.
    if (!IsPreset(preset) || !ConfirmDelete(parent) || g_ChangeStamp == 0)
        return false;
    ClearBankName(preset);
    if (view != nullptr)
        view->SendCommand(kSysPreset, preset);
    return true;
}

QPoint ButtonPosition(int preset)
{
    // Example: preset 5 gives index 4, column 1, row 1, so the point (184, 68). Numbers outside 1
    // to 6 take the place of preset 1 or 6.
    const int index = std::clamp(preset, 1, kPresets) - 1;
    return {kFirstColumn + (index % 3) * kColumnStep, kFirstRow + (index / 3) * kRowStep};
}

void SetPresetButtonLook(CBitButton* button)
{
    button->SetBitmaps(kButtonNormal, kButtonHover, kButtonDown, 0, 0, 0);
    const QFont font = ProgramFont::Arial(kButtonFontHeight);
    button->SetFonts(font, font, font, std::nullopt, std::nullopt, std::nullopt);
    const QColor white(255, 255, 255);
    button->SetTextColors(white, white, white, white, white, white);
}

void SetButtonPictures(CBitButton* button, const int (&chinese)[3], const int (&english)[3])
{
    const int* ids = g_Language != 0 ? chinese : english;
    button->SetBitmaps(ids[0], ids[1], ids[2], 0, 0, 0);
}

QString WithExtension(const QString& path, const QString& extension)
{
    // Example with ".dsps": "song" becomes "song.dsps", while "song.DSPS" stays as it is.
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

QString FileTitle(const QString& path)
{
    // completeBaseName drops only the last suffix: "a/b/live.v2.dsps" gives "live.v2".
    return QFileInfo(path).completeBaseName();
}

int RunSlotMenu(QWidget* parent)
{
    const bool zh = g_Language != 0;
    const std::vector<MenuEntry> entries{
        MenuEntry::Item(kMenuLoad, zh ? QStringLiteral("读取") : QStringLiteral("Load")),
        MenuEntry::Item(kMenuSave, zh ? QStringLiteral("保存") : QStringLiteral("Save")),
        MenuEntry::Item(kMenuDelete, zh ? QStringLiteral("删除") : QStringLiteral("Delete")),
    };
    // The menu opens at the pointer's position at the moment of the call.
    return RunPopupMenu(entries, QCursor::pos(), parent, MenuAlign::Centre);
}
} // namespace PresetSlots

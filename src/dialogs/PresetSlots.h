#pragma once

// What the preset dialogs share about the device's presets 1 to 6: their names in banks 1 to 6
// of g_PresetBanks (GBK bytes, shown as UTF-8 text), the default captions, the store and delete
// steps of the load and save dialogs, and their right-click menu.

#include "PopupMenuPort.h"

#include <QPoint>
#include <QString>

class CBitButton;
class CViewServices;
class QWidget;

namespace PresetSlots
{
constexpr int kPresets = 6;

// Commands of the right-click menu of the load and save dialogs.
constexpr int kMenuLoad = 3001;
constexpr int kMenuSave = 3002;
constexpr int kMenuDelete = 3003;

// The caption of preset n when it has no name: "Source1".."Source6" / "音效1".."音效6".
QString DefaultText(int preset);
// Bank n's name, at most 15 characters, trimmed.
QString BankName(int preset);
// What preset button n shows: bank n's name while connected, the default text when that name is
// blank or while not connected.
QString ButtonText(int preset, bool connected);
// Bank n's 16-byte name: the text as GBK, cut at 15 bytes on a character boundary, zero padded.
void SetBankName(int preset, const QString& text);
void ClearBankName(int preset);
// The live image takes bank n's 16 name bytes.
void CopyBankNameToLive(int preset);

// The confirmation of a delete: true when the person chose OK.
bool ConfirmDelete(QWidget* parent);
// The message language follows the dialogs' language.
void ShowNameMessage(const char* chinese, const char* english, QWidget* parent);

// The store steps of the load and save dialogs for preset n: the name entry opens with the first
// 15 bytes of `current`; a blank name is refused with its message; otherwise the name goes into
// bank n and the live image, the view shows it and the live image is stored as device preset n.
// True when it was stored.
bool StoreNamed(CViewServices* view, QWidget* parent, int preset, const QString& current);
// The delete steps: confirmed while the device's settings are in, bank n's name is emptied and
// its empty name is sent. True when it was deleted.
bool DeleteName(CViewServices* view, QWidget* parent, int preset);

// The preset buttons of the load and save dialogs: where preset n sits on the 500 x 228
// background (three a row, in the upper group), and their pictures, font and white text.
QPoint ButtonPosition(int preset);
void SetPresetButtonLook(CBitButton* button);
// A lower-group button's normal, hover and down pictures in the dialogs' language.
void SetButtonPictures(CBitButton* button, const int (&chinese)[3], const int (&english)[3]);
// The dialogs' picture background size, and the placement of the lower group's controls.
constexpr int kDialogWidth = 500;
constexpr int kDialogHeight = 228;

// Preset file names: the extension (".dsps", ".dspa", ".sxba") is appended unless the path
// already ends with it, in any letter case; the title is the name without folder and extension.
QString WithExtension(const QString& path, const QString& extension);
QString FileTitle(const QString& path);

// The right-click menu: Load, Save, Delete in the dialogs' language, centred on the pointer across
// and opening down from it; the command chosen or 0.
int RunSlotMenu(QWidget* parent);
} // namespace PresetSlots

/*
 * Builds the version dialog's fixed layout in Arial 10 dialog units and fills it at construction.
 * The device's model and serial are copied from the shared identity bytes under g_SendLock and
 * shown as UTF-8 text. Update accepts the dialog and Quit rejects it. The language button flips
 * g_Language for the whole program, relabels this dialog in place, and has the main view, if there
 * is one, apply the language again. On a switch only ShowTexts runs again, so the device label and
 * serial keep the values read at construction.
 */
#include "VersionDlg.h"

#include "ControlId.h"
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "DialogUnits.h"
#include "HyLink.h"
#include "NameField.h"
#include "ProgramFont.h"
#include "SN_Edit.h"
#include "TransparentStatic.h"
#include "ViewServices.h"

#include <QLabel>
#include <QPushButton>

#include <mutex>

namespace
{
constexpr int kChineseLcid = 2052;
constexpr DialogUnits::BaseUnits kUnits = DialogUnits::kArial10;

QPushButton* MakeButton(QWidget* parent, int id, const QRect& place)
{
    auto* button = new QPushButton(parent);
    SetControlId(button, id);
    button->setGeometry(place);
    // Enter never presses a button of this dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

CTransparentStatic* MakeLabel(QWidget* parent, int id, const QRect& place, const QString& text)
{
    // The styles ask for left-aligned text with no word wrap and no ampersand prefix handling, so
    // an & in the text shows as written.
    auto* label = new CTransparentStatic(parent, SS_LEFTNOWORDWRAP | SS_NOPREFIX);
    SetControlId(label, id);
    label->setGeometry(place);
    label->setText(text);
    return label;
}
} // namespace

CVersionDlg::CVersionDlg(QWidget* parent) : CSkinDialog(parent)
{
    // The template is laid out in Arial 10, the dialog's font: its places convert in that font's
    // units, so that the texts fit them as the template meant.
    setFont(ProgramFont::ArialPoints(100));
    setFixedSize(DialogUnits::Size(203, 72, kUnits));
    SetKeyRule(KeyRule::FocusThenKeep);
    SetTabMovesFocus(false);

    m_SerialEdit = new CSN_Edit(this);
    SetControlId(m_SerialEdit, kSerialEdit);
    m_SerialEdit->setGeometry(DialogUnits::Rect(77, 40, 123, 11, kUnits));
    m_SerialEdit->setReadOnly(true);
    m_SerialEdit->setAlignment(Qt::AlignCenter);
    m_LanguageButton = MakeButton(this, kLanguageButton, DialogUnits::Rect(6, 58, 50, 13, kUnits));
    // The template names a picture that does not exist: the control stays empty.
    m_Picture = new QLabel(this);
    SetControlId(m_Picture, kPicture);
    m_Picture->setGeometry(DialogUnits::Rect(0, 6, 107, 34, kUnits));
    m_WebLink = new CHyLink(this);
    SetControlId(m_WebLink, kWebLink);
    m_WebLink->setText(QStringLiteral("https://example.com/qad-320-pro"));
    // The link gets its text but stays hidden, so it never shows in the dialog.
    m_WebLink->hide();
    m_FixedLabel = MakeLabel(this, kFixedLabel, DialogUnits::Rect(111, 20, 89, 8, kUnits),
                             QStringLiteral("QAD-320-PRO(F)     2015"));
    m_QuitButton = MakeButton(this, kQuitButton, DialogUnits::Rect(144, 58, 50, 13, kUnits));
    // The label has no place and is hidden; it takes no part in the layout but can still be found
    // by its id.
    m_HiddenLabel = MakeLabel(this, kHiddenLabel, QRect(), QStringLiteral("Static"));
    m_HiddenLabel->hide();
    m_DeviceLabel = MakeLabel(this, kDeviceLabel, DialogUnits::Rect(111, 5, 89, 8, kUnits), QString());
    m_EmptyLabel = MakeLabel(this, kEmptyLabel, QRect(), QString());
    m_EmptyLabel->hide();
    m_UpdateButton = MakeButton(this, kUpdateButton, DialogUnits::Rect(67, 58, 66, 13, kUnits));

    // exec's result tells the caller which button ended the dialog: Update accepts and Quit
    // rejects. The language button does not end it.
    connect(m_UpdateButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_QuitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_LanguageButton, &QPushButton::clicked, this, &CVersionDlg::OnLanguage);
    OnInitDialog();
}

void CVersionDlg::ShowTexts(bool opening)
{
    if (g_Language != 0)
    {
        setWindowTitle(opening ? QStringLiteral("帮助") : QStringLiteral("关于"));
        m_QuitButton->setText(QStringLiteral("退出"));
        m_UpdateButton->setText(QStringLiteral("设备固件更新"));
        m_LanguageButton->setText(QStringLiteral("English"));
        return;
    }
    // In English the title is always "About", whatever opening says.
    setWindowTitle(QStringLiteral("About"));
    m_QuitButton->setText(QStringLiteral("Quit"));
    m_UpdateButton->setText(QStringLiteral("Firmware Update"));
    // The button names Chinese in Chinese characters only when SystemLocaleIdentifier gave 2052,
    // which is a Chinese system locale outside Taiwan.
    m_LanguageButton->setText(g_SystemLcid == kChineseLcid ? QStringLiteral("中文")
                                                           : QStringLiteral("Chinese"));
}

void CVersionDlg::OnInitDialog()
{
    // Every construction clears g_UpgradeRunning before any text is shown.
    g_UpgradeRunning = 0;
    ShowTexts(true);
    std::string model;
    std::string serial;
    {
        // The identity reply writes these bytes on the transfer thread.
        std::lock_guard lock(g_SendLock);
        // The 18 model bytes and 25 serial bytes are copied into local strings, so the lock is
        // held only for the copy and not for the conversion and the widget updates.
        model = BytesToString(g_DeviceModel, 18);
        serial = BytesToString(g_DeviceSerial, 25);
    }
    // The bytes pass through GbkToUtf8 before fromStdString, which reads its input as UTF-8.
    m_DeviceLabel->setText(QString::fromStdString(GbkToUtf8(model)));
    // The prefix has no space after it: a serial "ABC" shows as "S/N:ABC".
    m_SerialEdit->setText(QStringLiteral("S/N:") + QString::fromStdString(GbkToUtf8(serial)));
}

void CVersionDlg::OnLanguage()
{
    // Any non-zero value becomes 0 and 0 becomes 1, so a stored 2 also switches to 0.
    g_Language = g_Language != 0 ? 0 : 1;
    ShowTexts(false);
    // Without a main view only this dialog changes. The view sets its own texts again and redraws
    // the delays, whose unit names depend on g_Language.
    if (g_MainView != nullptr)
    {
        g_MainView->ApplyLanguage();
        g_MainView->ShowPositionDelays();
    }
}

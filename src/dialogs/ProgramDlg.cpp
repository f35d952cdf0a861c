/*
 * A dialog for the device's six presets and for preset files on the PC. A table lists each
 * preset's number and bank name. An event filter follows the table's clicks and keys to track the
 * selected preset m_nSelected, which the ID label and name edit mirror. Store, Recall and Delete
 * act on that preset through g_PresetBanks, the live image and the view. The PC group's radios
 * choose one preset or all for the view's file load and save calls. DoModal runs OnInitDialog
 * before the modal loop.
 */
#include "ProgramDlg.h"

#include "ButtonRadio.h"
#include "ChEnEdit.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "FittedItemDelegate.h"
#include "FontStatic.h"
#include "MessageBoxPort.h"
#include "NameByteLimit.h"
#include "NameField.h"
#include "PresetSlotTargets.h"
#include "PresetSlots.h"
#include "ProgramFont.h"
#include "ScreenPlacement.h"
#include "SxGroupBox.h"
#include "ViewServices.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>

namespace
{
constexpr int kSysPreset = 134;
constexpr int kFontHeight = 16;
constexpr int kLabelHeight = 16;
constexpr int kIdColumnWidth = 30;
constexpr int kNameColumnWidth = 176;
constexpr int kRowHeight = 22;
const QColor kListBackground(247, 247, 255);
const QColor kListText(0, 0, 255);
const QPoint kWindowPosition(500, 400);
const QSize kWindowSize(505, 348);

// Where a radio goes, with its caption in each language.
struct RadioPlace
{
    int id;
    QRect area;
    const char* english;
    const char* chinese;
};
// In the order of the members: 1533, 1536, 1538, 1540, 1539, 1541.
constexpr int kRadioCount = 6;
const RadioPlace kRadioPlaces[kRadioCount] = {
    {CProgramDlg::kRecallModeId, {12, 300, 220, 22}, "Recall Scene data form Device", "从设备调用单组组数据"},
    {CProgramDlg::kStoreModeId, {12, 322, 220, 22}, "Store Scene data to Device", "存储单组数据到设备"},
    {CProgramDlg::kRecallOneFromPcId, {256, 64, 228, 24}, "Recall data from PC", "从电脑调用单组数据"},
    {CProgramDlg::kRecallAllFromPcId, {256, 36, 228, 24}, "Recall all data from PC", "从电脑调用所有组数据"},
    {CProgramDlg::kStoreOneToPcId, {256, 184, 228, 24}, "Store data to PC", "存储单组数据到电脑"},
    {CProgramDlg::kStoreAllToPcId, {256, 156, 228, 24}, "Store all data to PC", "存储所有组数据到电脑"},
};

// Any non-zero g_Language picks the Chinese text.
QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_Language != 0 ? chinese : english);
}

QPushButton* MakeButton(QWidget* parent, int id, const QRect& area)
{
    auto* button = new QPushButton(parent);
    SetControlId(button, id);
    button->setGeometry(area);
    // Not auto-default, so a focused button does not become the dialog's default for Enter.
    button->setAutoDefault(false);
    return button;
}

CFontStatic* MakeLabel(QWidget* parent, int id, const QRect& area)
{
    auto* label = new CFontStatic(parent);
    SetControlId(label, id);
    label->setGeometry(area);
    label->SetTextStyle(QStringLiteral("Arial"), kLabelHeight, QColor(0, 0, 0),
                        CFontStatic::kNotBold | CFontStatic::kLeft);
    return label;
}
} // namespace

CProgramDlg::CProgramDlg(QWidget* parent) : CSkinDialog(parent)
{
    SetKeyRule(KeyRule::FocusThenKeep);
    SetTabMovesFocus(false);

    m_NameCaption = MakeLabel(this, kNameCaptionId, {12, 222, 70, 22});
    m_NameCaption->SetText(QStringLiteral("Name:"));
    for (int i = 0; i < kRadioCount; ++i)
    {
        auto* radio = new CButtonRadio(CButtonRadio::kRadio, this);
        SetControlId(radio, kRadioPlaces[i].id);
        radio->setGeometry(kRadioPlaces[i].area);
        // English captions come first; InitControls swaps in the Chinese ones when g_Language is
        // 1.
        radio->setText(QString::fromUtf8(kRadioPlaces[i].english));
        m_Radios[static_cast<std::size_t>(i)] = radio;
    }
    m_StoreToPc = MakeButton(this, kStoreToPcId, {256, 216, 96, 28});
    m_StoreToPc->setText(QStringLiteral("Store"));
    m_RecallFromPc = MakeButton(this, kRecallFromPcId, {256, 96, 96, 28});
    m_RecallFromPc->setText(QStringLiteral("Recall"));
    m_GroupBox = new CSxGroupBox(this, QStringLiteral("PC Program"));
    SetControlId(m_GroupBox, kGroupBoxId);
    m_GroupBox->setGeometry(240, 8, 253, 252);
    // The group box is created after the PC controls inside its area, so lower puts it behind
    // them.
    m_GroupBox->lower();
    m_NumberLabel = MakeLabel(this, kNumberLabelId, {84, 192, 40, 22});
    m_NumberLabel->SetText(QStringLiteral("1"));
    m_NumberCaption = MakeLabel(this, kNumberCaptionId, {12, 192, 70, 22});
    m_NumberCaption->SetText(QStringLiteral("ID:"));

    m_List = new QTableWidget(0, 2, this);
    SetControlId(m_List, kPresetListId);
    // A name too wide for its cell shows whole in a smaller size, on one line, as the program's
    // other texts do.
    m_List->setItemDelegate(new FittedItemDelegate(m_List));
    m_List->setWordWrap(false);
    // The width is both columns' widths plus 4.
    m_List->setGeometry(12, 12, kIdColumnWidth + kNameColumnWidth + 4, 158);

    m_NameEdit = new CChEnEdit(this);
    SetControlId(m_NameEdit, kNameEditId);
    // This validator and the setMaxLength in InitControls both bound the name by kNameCharacters.
    m_NameEdit->setValidator(new NameByteLimit(kNameCharacters, m_NameEdit));
    m_NameEdit->setGeometry(84, 220, 140, 24);

    m_Recall = MakeButton(this, kRecallId, {86, 262, 64, 28});
    m_Recall->setText(QStringLiteral("Recall"));
    m_Delete = MakeButton(this, kDeleteId, {160, 262, 64, 28});
    m_Delete->setText(QStringLiteral("Delete"));
    m_Store = MakeButton(this, kStoreId, {12, 262, 64, 28});
    m_Store->setText(QStringLiteral("Store"));

    // Three radio groups, each starting at its first radio: the hidden device modes, the PC
    // recall choice and the PC store choice.
    m_ModeGroup = new QButtonGroup(this);
    // The groups use Radio, so they must come after the loop that fills m_Radios. Ids 0 and 1 are
    // the values UpdateData keeps in m_nRecallChoice and m_nStoreChoice: 0 for all presets, 1 for
    // one.
    m_ModeGroup->addButton(Radio(kRecallModeId));
    m_ModeGroup->addButton(Radio(kStoreModeId));
    m_RecallGroup = new QButtonGroup(this);
    m_RecallGroup->addButton(Radio(kRecallAllFromPcId), 0);
    m_RecallGroup->addButton(Radio(kRecallOneFromPcId), 1);
    m_StoreGroup = new QButtonGroup(this);
    m_StoreGroup->addButton(Radio(kStoreAllToPcId), 0);
    m_StoreGroup->addButton(Radio(kStoreOneToPcId), 1);
    Radio(kRecallModeId)->hide();
    Radio(kStoreModeId)->hide();

    // The mode radios are hidden but stay connected.
    connect(Radio(kRecallModeId), &CButtonRadio::clicked, this, &CProgramDlg::OnRecallMode);
    connect(Radio(kStoreModeId), &CButtonRadio::clicked, this, &CProgramDlg::OnStoreMode);
    connect(m_Recall, &QPushButton::clicked, this, &CProgramDlg::OnRecallPreset);
    connect(m_Delete, &QPushButton::clicked, this, &CProgramDlg::OnDeletePreset);
    connect(m_Store, &QPushButton::clicked, this, &CProgramDlg::OnStorePreset);
    connect(m_RecallFromPc, &QPushButton::clicked, this, &CProgramDlg::OnRecallFromPc);
    connect(m_StoreToPc, &QPushButton::clicked, this, &CProgramDlg::OnStoreToPc);
    // The mouse filter goes on the viewport, which receives the clicks; the key filter goes on the
    // table itself.
    m_List->viewport()->installEventFilter(this);
    m_List->installEventFilter(this);
}

QPushButton* CProgramDlg::Button(int id) const
{
    // A linear search by control id; it returns nullptr when none of the five buttons has that id.
    for (QPushButton* button : {m_StoreToPc, m_RecallFromPc, m_Recall, m_Delete, m_Store})
        if (ControlId(button) == id)
            return button;
    return nullptr;
}

CButtonRadio* CProgramDlg::Radio(int id) const
{
    for (CButtonRadio* radio : m_Radios)
        if (ControlId(radio) == id)
            return radio;
    return nullptr;
}

int CProgramDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? MessageBoxPort::IdOk : MessageBoxPort::IdCancel;
}

void CProgramDlg::OnInitDialog()
{
    // UpdateData(false) checks the radios saved at the last opening; when a saved choice has no
    // radio, none is checked.
    UpdateData(false);
    // Each opening starts on preset 1.
    m_nSelected = 1;
    InitControls();
    RefreshPresetList();
    setWindowTitle(Text("Store", "存储"));
    g_ProgramDlg = this;
    // The fixed position and size are moved onto the parent's screen.
    setGeometry(ScreenPlacement::OnScreenOf(QRect(kWindowPosition, kWindowSize), parentWidget()));
}

void CProgramDlg::InitControls()
{
    m_List->setShowGrid(true);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setTabKeyNavigation(false);
    m_List->verticalHeader()->hide();
    m_List->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_List->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_List->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_List->palette();
    palette.setColor(QPalette::Base, kListBackground);
    palette.setColor(QPalette::Text, kListText);
    m_List->setPalette(palette);
    m_List->setColumnWidth(0, kIdColumnWidth);
    m_List->setColumnWidth(1, kNameColumnWidth);
    auto* idHeader = new QTableWidgetItem(QStringLiteral("ID"));
    auto* nameHeader = new QTableWidgetItem(Text("Name", "组名"));
    idHeader->setTextAlignment(Qt::AlignCenter);
    nameHeader->setTextAlignment(Qt::AlignCenter);
    m_List->setHorizontalHeaderItem(0, idHeader);
    m_List->setHorizontalHeaderItem(1, nameHeader);
    // Six rows: column 0 holds the number and column 1 the name, which RefreshPresetList fills.
    m_List->setRowCount(PresetSlots::kPresets);
    for (int row = 0; row < PresetSlots::kPresets; ++row)
    {
        for (int column = 0; column < 2; ++column)
        {
            auto* item = new QTableWidgetItem(column == 0 ? QString::number(row + 1) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(kListText);
            item->setBackground(kListBackground);
            m_List->setItem(row, column, item);
        }
    }

    m_NameEdit->setMaxLength(kNameCharacters);
    m_NameEdit->EnableDoubleByte(false);

    const QFont font16 = ProgramFont::Arial(kFontHeight);
    for (QPushButton* button : {m_StoreToPc, m_RecallFromPc, m_Recall, m_Delete, m_Store})
        button->setFont(font16);
    for (CButtonRadio* radio : m_Radios)
        radio->setFont(font16);

    // Only the value 1 switches these captions, while Text picks Chinese for any non-zero value.
    if (g_Language == 1)
    {
        m_GroupBox->SetText(QStringLiteral("电脑程序"), true);
        m_NumberCaption->SetText(QStringLiteral("组号："));
        m_NameCaption->SetText(QStringLiteral("组名："));
        m_Store->setText(QStringLiteral("存储"));
        m_Recall->setText(QStringLiteral("调用"));
        m_Delete->setText(QStringLiteral("删除"));
        m_RecallFromPc->setText(QStringLiteral("调用"));
        m_StoreToPc->setText(QStringLiteral("存储"));
        for (int i = 0; i < kRadioCount; ++i)
            m_Radios[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(kRadioPlaces[i].chinese));
    }

    // The device's presets can be used once the link is up and its settings are in; decided once.
    const bool ready = g_ChangeStamp != 0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_Store, m_Recall, m_Delete, m_NameEdit})
        control->setEnabled(ready);
    // The two PC buttons stay enabled whatever g_ChangeStamp is.
    m_RecallFromPc->setEnabled(true);
    m_StoreToPc->setEnabled(true);
}

void CProgramDlg::RefreshPresetList()
{
    for (int row = 0; row < PresetSlots::kPresets; ++row)
        m_List->item(row, 1)->setText(PresetSlots::BankName(row + 1));
    ShowSelectedPreset();
    update();
}

void CProgramDlg::ShowSelectedPreset()
{
    const int row = m_nSelected - 1;
    // An m_nSelected outside 1 to 6 empties the name edit; the label is emptied only above 6.
    m_NameEdit->setText(row >= 0 && row < PresetSlots::kPresets ? m_List->item(row, 1)->text() : QString());
    m_NumberLabel->SetText(m_nSelected <= PresetSlots::kPresets ? QString::number(m_nSelected) : QString());
}

void CProgramDlg::InvalidateNumberLabel()
{
    // Only the label's area is repainted.
    update(m_NumberLabel->geometry());
}

void CProgramDlg::UpdateData(bool save)
{
    if (save)
    {
        // checkedId is -1 when no radio of a group is checked, and neither PC action then runs.
        m_nRecallChoice = m_RecallGroup->checkedId();
        m_nStoreChoice = m_StoreGroup->checkedId();
        return;
    }
    if (QAbstractButton* radio = m_RecallGroup->button(m_nRecallChoice))
        radio->setChecked(true);
    if (QAbstractButton* radio = m_StoreGroup->button(m_nStoreChoice))
        radio->setChecked(true);
}

int CProgramDlg::SelectedRow() const
{
    const QModelIndexList rows = m_List->selectionModel()->selectedRows();
    // The table allows a single selection, so the first row is the only one; -1 means none.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CProgramDlg::OnClickPresetList()
{
    // This runs on mouse release, after the table has moved its selection on the press, so the
    // selected row is the one clicked.
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_nSelected = row + 1;
    ShowSelectedPreset();
    InvalidateNumberLabel();
}

void CProgramDlg::OnKeydownPresetList(int key)
{
    // The filter sees the key before the table moves its selection, so row is the row selected
    // before the key.
    const int row = SelectedRow();
    if (key == Qt::Key_Down)
    {
        // Example: with row 2 (preset 3) selected, Down gives preset 4. With no selection it gives
        // preset 1. From the last row it stays at 6.
        const int below = row < 0 ? 1 : row + 2;
        m_nSelected = below < PresetSlots::kPresets ? below : PresetSlots::kPresets;
    }
    else if (key == Qt::Key_Up)
    {
        if (row < 0)
            return;
        // Up from row 2 (preset 3) gives preset 2, the 1-based number of the row above; rows 0 and
        // 1 both give preset 1.
        m_nSelected = row > 1 ? row : 1;
    }
    else
    {
        return;
    }
    ShowSelectedPreset();
    InvalidateNumberLabel();
}

void CProgramDlg::EmptyNameEditWithFocus()
{
    m_NameEdit->clear();
    m_NameEdit->setFocus(Qt::OtherFocusReason);
}

void CProgramDlg::OnStorePreset()
{
    const int preset = m_nSelected;
    if (preset < 1 || preset > PresetSlots::kPresets)
        return;
    m_strName = m_NameEdit->text();
    // An empty edit gets its own message and keeps its text and focus, unlike the blank and
    // duplicate cases below.
    if (m_strName.isEmpty())
    {
        PresetSlots::ShowNameMessage("组名不能为空!", "The name can not be empty!", this);
        return;
    }
    const std::string gbk = Utf8ToGbk(m_strName.toStdString());
    // The blank test runs on the GBK form, the same bytes that would go into the bank.
    if (IsBlank(gbk))
    {
        PresetSlots::ShowNameMessage("组名不能全为空格!", "The name can not be all spaces!", this);
        EmptyNameEditWithFocus();
        return;
    }
    std::uint8_t field[kPresetNameBytes];
    CopyStringToField(field, sizeof field, gbk);
    // A non-zero result from IsNameUsed counts as a duplicate name: the message shows and the edit
    // is emptied.
    if (IsNameUsed(preset - 1, field, 1, kNameCharacters) != 0)
    {
        PresetSlots::ShowNameMessage("已有相同的组名称!", "Have been the same name!", this);
        EmptyNameEditWithFocus();
        return;
    }
    // The bank, the table row and the live image take the name in this order. The view then shows
    // the live name and sends preset n. Without a view, the name still stays in the bank and the
    // table.
    std::memcpy(g_PresetBanks[preset - 1].name, field, kPresetNameBytes);
    m_List->item(preset - 1, 1)->setText(m_strName);
    PresetSlots::CopyBankNameToLive(preset);
    if (m_pView == nullptr)
        return;
    m_pView->ShowCurrentPresetName();
    m_pView->DownloadPreset(preset, 1);
}

void CProgramDlg::OnRecallPreset()
{
    const int preset = m_nSelected;
    // Recall needs g_ChangeStamp and a view. The live image takes the bank's name before the
    // preset is uploaded.
    if (g_ChangeStamp == 0 || preset < 1 || preset > PresetSlots::kPresets || m_pView == nullptr)
        return;
    PresetSlots::CopyBankNameToLive(preset);
    m_pView->UploadPreset(preset);
}

void CProgramDlg::OnDeletePreset()
{
    const int preset = m_nSelected;
    if (preset < 1 || preset > PresetSlots::kPresets)
        return;
    // As in PresetSlots::DeleteName, the question comes before g_ChangeStamp is tested. Here the
    // table row and the name edit are emptied as well.
    if (!PresetSlots::ConfirmDelete(this) || g_ChangeStamp == 0)
        return;
    m_strName.clear();
    PresetSlots::ClearBankName(preset);
    m_List->item(preset - 1, 1)->setText(QString());
    m_NameEdit->clear();
    if (m_pView != nullptr)
        m_pView->SendCommand(kSysPreset, preset);
}

void CProgramDlg::OnRecallFromPc()
{
    UpdateData(true);
    if (m_pView == nullptr)
        return;
    // Choice 0 loads every preset and refreshes the table only when DoLoadAllPresetsFile returns
    // non-zero. Choice 1 loads one preset file. Any other value does nothing.
    if (m_nRecallChoice == 0)
    {
        if (m_pView->DoLoadAllPresetsFile() != 0)
            RefreshPresetList();
    }
    else if (m_nRecallChoice == 1)
    {
        m_pView->DoLoadPresetFile();
    }
}

void CProgramDlg::OnStoreToPc()
{
    UpdateData(true);
    if (m_pView == nullptr)
        return;
    // Choice 0 writes every preset to a file and choice 1 one preset; with no radio checked
    // nothing happens.
    if (m_nStoreChoice == 0)
        m_pView->UploadAllToFile();
    else if (m_nStoreChoice == 1)
        m_pView->DoSavePresetFile();
}

void CProgramDlg::OnRecallMode()
{
    UpdateData(true);
    // The hidden recall mode relabels the Recall button and locks the name edit.
    m_Recall->setText(Text("UpLoad", "调用"));
    m_NameEdit->setReadOnly(true);
    ShowSelectedPreset();
    update();
}

void CProgramDlg::OnStoreMode()
{
    UpdateData(true);
    m_Recall->setText(Text("Save", "保存"));
    // In store mode the name edit is read-only only while preset 6 is selected; for any other
    // preset it takes the focus for typing.
    const bool last = m_nSelected == PresetSlots::kPresets;
    m_NameEdit->setReadOnly(last);
    if (!last)
        m_NameEdit->setFocus(Qt::OtherFocusReason);
}

void CProgramDlg::OnStoreAndClose()
{
    if (g_ChangeStamp == 0 || m_pView == nullptr)
        return;
    // This sends the last preset, 6, then closes the dialog as accepted. Without g_ChangeStamp or
    // a view it neither sends nor closes.
    m_pView->DownloadPreset(PresetSlots::kPresets, 1);
    accept();
}

bool CProgramDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_List->viewport() && event->type() == QEvent::MouseButtonRelease)
        OnClickPresetList();
    else if (watched == m_List && event->type() == QEvent::KeyPress)
        OnKeydownPresetList(static_cast<QKeyEvent*>(event)->key());
    // The events are only observed here; the base class's filter gives the result.
    return CSkinDialog::eventFilter(watched, event);
}

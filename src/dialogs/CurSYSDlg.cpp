/*
 * Builds a limiter dialog whose per-channel controls (a group box, a caption, threshold and attack
 * fields each with a spin, and a release list) are all created hidden, next to a visible source
 * label and list; the constructor then runs OnInitDialog itself. OnInitDialog sets the texts for
 * g_Language and gives the fields their ranges and display modes. A change in a channel's limiter
 * control is written through Channel(i) into m_pData's output data, and every channel linked to it
 * is then refreshed from the value its own data holds. Channel returns null when there is no data
 * or the index is out of range, and the handlers then do nothing.
 */
#include "CurSYSDlg.h"

#include "ChannelLinks.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LimiterSlot.h"
#include "NumEdit.h"
#include "NumEditMode.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "ProgramFont.h"
#include "SxGroupBox.h"

#include <QComboBox>

namespace
{

// The template is laid out in Arial 10.
constexpr DialogUnits::BaseUnits kUnits = DialogUnits::kArial10;
// Template size in dialog units of the Arial 10 base.
constexpr int kTemplateWidth = 171;
constexpr int kTemplateHeight = 68;
constexpr int kFontPoints = 100;
constexpr int kLabelFontSize = 15;

// The hidden limiter controls of channel i stand in a column of their own (dialog units).
constexpr int kColumnWidth = 56;
constexpr int kFieldWidth = 43;
constexpr int kFieldHeight = 12;

const std::array<const char*, 6> kLabelTexts{"DBu", "At.Time", "Re.Time", "DBu", "At.Time", "Re.Time"};
const std::array<const char*, 6> kLabelTextsZh{"限幅电平", "响应时间", "释放时间",
                                               "限幅电平", "响应时间", "释放时间"};
const std::array<const char*, 6> kChannelNames{"Front.Left", "Front.Right", "Rear.Left",
                                               "Rear.Right", "Center",      "Sub"};
const std::array<const char*, 6> kChannelNamesZh{"前左", "前右", "后左", "后右", "中置", "超低"};

} // namespace

CCurSYSDlg::CCurSYSDlg(QWidget* parent) : CSkinDialog(parent)
{
    SetKeyRule(KeyRule::FocusThenKeep);
    setFont(ProgramFont::ArialPoints(kFontPoints));
    setFixedSize(DialogUnits::Size(kTemplateWidth, kTemplateHeight, kUnits));
    CreateControls();
    // Set-up runs here, so the dialog is ready as soon as it is built.
    OnInitDialog();
}

// The controls go with the dialog; none of them may report to it while it is taken apart.
CCurSYSDlg::~CCurSYSDlg()
{
    for (QObject* child : children())
        child->blockSignals(true);
}

void CCurSYSDlg::CreateControls()
{
    for (int i = 0; i < kChannels; ++i)
    {
        const auto c = static_cast<std::size_t>(i);
        // Channel i's column starts at 4 + 56 * i dialog units, so channel 2 starts at 116.
        const int left = 4 + kColumnWidth * i;

        auto* box = new CSxGroupBox(this);
        SetControlId(box, kGroupBoxId + i);
        box->SetAlignment(CSxGroupBox::kAlignCentre);
        box->setGeometry(DialogUnits::Rect(left, 2, kColumnWidth - 4, 60, kUnits));
        box->hide();
        m_GroupBoxes[c] = box;

        auto* label = new CFontStatic(this);
        SetControlId(label, kLimiterLabelId + i);
        label->SetText(QString::fromLatin1(kLabelTexts[c]));
        label->SetAlignRight(true);
        label->setGeometry(DialogUnits::Rect(left, 6, kFieldWidth, 8, kUnits));
        label->hide();
        m_LimiterLabels[c] = label;

        auto* threshold = new CNumEdit(this);
        SetControlId(threshold, kThresholdFieldId + i);
        threshold->setGeometry(DialogUnits::Rect(left + 2, 14, kFieldWidth, kFieldHeight, kUnits));
        threshold->hide();
        auto* attack = new CNumEdit(this);
        SetControlId(attack, kAttackFieldId + i);
        attack->setGeometry(DialogUnits::Rect(left + 2, 28, kFieldWidth, kFieldHeight, kUnits));
        attack->hide();
        m_ThresholdFields[c] = threshold;
        m_AttackFields[c] = attack;

        auto* release = new QComboBox(this);
        SetControlId(release, kReleaseListId + i);
        // The release list is filled in code order, so an item's index is its release code; index
        // -1 leaves no item shown until a value is set.
        for (int code = 0; code < kLimiterReleaseCodes; ++code)
            release->addItem(QString::fromStdString(LimiterReleaseText(code)));
        release->setCurrentIndex(-1);
        release->setGeometry(DialogUnits::Rect(left + 2, 42, kFieldWidth, kFieldHeight, kUnits));
        release->hide();
        m_ReleaseLists[c] = release;

        auto* thresholdSpin = new CNumSpin(this);
        SetControlId(thresholdSpin, kThresholdSpinId + i);
        thresholdSpin->hide();
        auto* attackSpin = new CNumSpin(this);
        SetControlId(attackSpin, kAttackSpinId + i);
        attackSpin->hide();
        m_ThresholdSpins[c] = thresholdSpin;
        m_AttackSpins[c] = attackSpin;

        // The edit and the spin call the same handler, which reads the spin's position, so the
        // spin holds the value that gets stored.
        connect(threshold, &CNumEdit::Command, this, [this, i] { OnThresholdChanged(i); });
        connect(thresholdSpin, &CNumSpin::Command, this, [this, i] { OnThresholdChanged(i); });
        connect(attack, &CNumEdit::Command, this, [this, i] { OnAttackChanged(i); });
        connect(attackSpin, &CNumSpin::Command, this, [this, i] { OnAttackChanged(i); });
        // Only a pick by the user reports a change; the lists the dialog sets itself stay quiet.
        connect(release, &QComboBox::activated, this, [this, i] { OnReleaseChanged(i); });
    }

    m_SourceLabel = new CFontStatic(this);
    SetControlId(m_SourceLabel, kSourceLabelId);
    m_SourceLabel->SetText(QStringLiteral("Source"));
    m_SourceLabel->setGeometry(DialogUnits::Rect(40, 36, 29, 8, kUnits));

    m_SourceList = new QComboBox(this);
    SetControlId(m_SourceList, kSourceListId);
    // These four items last only until SetLanguage, run from OnInitDialog, clears the list and
    // puts in two.
    for (const char* text : {"Main", "AUX", "High", "Bluetooth"})
        m_SourceList->addItem(QString::fromLatin1(text));
    m_SourceList->move(DialogUnits::Point(73, 34, kUnits));
    m_SourceList->setFixedWidth(DialogUnits::X(48, kUnits));
}

void CCurSYSDlg::OnInitDialog()
{
    // Only the first three captions get the label font size here; InitControls, run right after,
    // then calls SetAlignRight on the same three.
    for (int i = 0; i < 3; ++i)
    {
        m_LimiterLabels[static_cast<std::size_t>(i)]->SetFontSize(kLabelFontSize);
        m_LimiterLabels[static_cast<std::size_t>(i)]->SetAlignLeft(true);
    }
    m_SourceLabel->SetFontSize(kLabelFontSize);
    SetLanguage();
    InitControls();
}

void CCurSYSDlg::SetLanguage()
{
    // Only language value 1 gives the Chinese texts here.
    const bool chinese = g_Language == 1;
    setWindowTitle(chinese ? QStringLiteral("设置") : QStringLiteral("Limiter"));
    m_SourceLabel->SetText(chinese ? QStringLiteral("音源") : QStringLiteral("Source"));
    m_SourceList->clear();
    m_SourceList->addItem(QStringLiteral("AUX"));
    m_SourceList->addItem(chinese ? QStringLiteral("高电平") : QStringLiteral("Hi.Level"));
    for (std::size_t i = 0; i < kChannels; ++i)
    {
        if (chinese)
            m_LimiterLabels[i]->SetText(QString::fromUtf8(kLabelTextsZh[i]));
        // English captions keep the constructor's texts; the group boxes get a channel name in
        // either language.
        m_GroupBoxes[i]->SetText(QString::fromUtf8(chinese ? kChannelNamesZh[i] : kChannelNames[i]), false);
    }
}

void CCurSYSDlg::InitControls()
{
    for (std::size_t i = 0; i < kChannels; ++i)
    {
        // Each spin drives its field; the spin's position within this range is what the handlers
        // write to the data.
        m_ThresholdSpins[i]->SetBuddy(m_ThresholdFields[i]);
        m_ThresholdSpins[i]->SetRange32(0, kLimiterThresholdMax);
        // Offset and step first, so that the mode shows the bottom of the range as -30.0 dBu.
        m_ThresholdFields[i]->SetOffset(kLimiterThresholdOffsetDb);
        m_ThresholdFields[i]->SetScale(kLimiterThresholdStepDb);
        m_ThresholdFields[i]->SetMode(NUMMODE_LEVEL_DBU, QString());
        m_ThresholdFields[i]->SetColorEnable(false);
        m_AttackSpins[i]->SetBuddy(m_AttackFields[i]);
        m_AttackSpins[i]->SetRange32(0, kLimiterAttackMax);
        m_AttackFields[i]->SetMode(NUMMODE_TIME_MS, QString());
        m_AttackFields[i]->SetColorEnable(false);
    }
    for (int i = 0; i < 3; ++i)
        m_LimiterLabels[static_cast<std::size_t>(i)]->SetAlignRight(true);
}

void CCurSYSDlg::FillSourceList(bool shortList)
{
    const bool chinese = g_Language == 1;
    // Items go in a fixed order: AUX at 0, the high-level entry at 1, the phone entry at 2, and
    // NULL at 3 only when shortList is false.
    m_SourceList->clear();
    m_SourceList->addItem(QStringLiteral("AUX"));
    m_SourceList->addItem(chinese ? QStringLiteral("高电平") : QStringLiteral("Hi.Level"));
    m_SourceList->addItem(chinese ? QStringLiteral("蓝牙") : QStringLiteral("Phone"));
    if (!shortList)
        m_SourceList->addItem(QStringLiteral("NULL"));
}

// ---- Limiter values -----------------------------------------------------------------------------

void CCurSYSDlg::OnThresholdChanged(int channel)
{
    // With no data, or a channel outside the range, nothing is written and nothing is refreshed.
    CKTV_OutData* out = Channel(channel);
    if (out == nullptr)
        return;
    // The linked display is refreshed only after the new value is stored, since the refresh reads
    // values back from the data.
    out->SetLimiterThreshold(m_ThresholdSpins[static_cast<std::size_t>(channel)]->GetPos());
    ShowLinkedThreshold(channel);
}

void CCurSYSDlg::OnAttackChanged(int channel)
{
    CKTV_OutData* out = Channel(channel);
    if (out == nullptr)
        return;
    out->SetLimiterAttack(m_AttackSpins[static_cast<std::size_t>(channel)]->GetPos());
    ShowLinkedAttack(channel);
}

void CCurSYSDlg::OnReleaseChanged(int channel)
{
    CKTV_OutData* out = Channel(channel);
    if (out == nullptr)
        return;
    // The list index goes straight in as the release code, which holds because the list was filled
    // in code order.
    out->SetLimiterRelease(m_ReleaseLists[static_cast<std::size_t>(channel)]->currentIndex());
    ShowLinkedRelease(channel);
}

void CCurSYSDlg::ShowLinkedThreshold(int channel)
{
    // Linked channels are refreshed from their own stored values rather than copied from the
    // edited control.
    for (int j : Linked(channel))
        m_ThresholdSpins[static_cast<std::size_t>(j)]->SetPos(Channel(j)->GetLimiterThreshold());
}

void CCurSYSDlg::ShowLinkedAttack(int channel)
{
    for (int j : Linked(channel))
        m_AttackSpins[static_cast<std::size_t>(j)]->SetPos(Channel(j)->GetLimiterAttack());
}

void CCurSYSDlg::ShowLinkedRelease(int channel)
{
    // setCurrentIndex emits no activated signal, so refreshing the lists does not call
    // OnReleaseChanged again.
    for (int j : Linked(channel))
        m_ReleaseLists[static_cast<std::size_t>(j)]->setCurrentIndex(Channel(j)->GetLimiterRelease());
}

std::vector<int> CCurSYSDlg::Linked(int channel) const
{
    std::vector<int> linked = GroupLinkedTo(channel);
    // Channels with no data are dropped, so the ShowLinked loops can use Channel(j) without a null
    // check.
    std::erase_if(linked, [this](int j) { return Channel(j) == nullptr; });
    return linked;
}

CKTV_OutData* CCurSYSDlg::Channel(int channel) const
{
    // Null for a missing data object or for an index outside 0..kChannels-1, such as -1.
    if (m_pData == nullptr || channel < 0 || channel >= kChannels)
        return nullptr;
    return m_pData->GetOutData(channel);
}

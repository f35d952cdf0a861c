/*
 * Builds the link dialog's buttons and labels once, keeping them in two vectors that Button and
 * Label search by control id. OnInitDialog turns the caller's inputs into pictures, title, texts,
 * which controls show and which are ticked, then builds the warning notes. Option and reference
 * buttons each act as a one-of-a-kind choice: a click records m_nOption or m_nRefChannel, ticks
 * that button alone and rebuilds the notes. BuildLinkTexts and BuildLevelTexts turn the members of
 * m_nGroup into channel lists that ComposeNotes words in the current language and SetNotes shows.
 */
#include "CH_Link_Dlg.h"

#include "BitButton.h"
#include "ChannelLinks.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"
#include "ProgramFont.h"
#include "ViewServices.h"

#include <algorithm>

namespace
{
// Pictures for the check-style buttons: unchecked, unchecked under the pointer, and ticked, which
// serves every checked state.
constexpr int kUnchecked = 560;
constexpr int kUncheckedHover = 559;
constexpr int kTicked = 561;

const QColor kWhite(255, 255, 255);
const QColor kNoteRed(255, 0, 25);

// The template is laid out in Arial 10, its own font: its places convert in that font's units.
constexpr DialogUnits::BaseUnits kUnits = DialogUnits::kArial10;

// The reference channels' names stand right of their check boxes (18 pixels and a gap), as wide
// as the narrowest space to the next box allows.
constexpr int kChannelNameOffset = 22;
constexpr int kChannelNameWidth = 32;
constexpr int kChannelNameHeight = 18;
// Option texts are one line; the notes break into two.
constexpr int kOptionTextHeight = 22;
constexpr int kNoteHeight = 42;

struct LabelPlace
{
    int id;
    int x, y;   // dialog units
    int width;  // dialog units
    int height; // pixels, from the text's font
};

// Turns a zero-based channel into its display name: 0 gives CH1 and 5 gives CH6.
QString Ch(int channel)
{
    return QStringLiteral("CH%1").arg(channel + 1);
}
} // namespace

CCH_Link_Dlg::CCH_Link_Dlg(QWidget* parent) : CInitOnShow(parent)
{
    setFixedSize(DialogUnits::Size(371, 165, kUnits));
    SetKeyRule(KeyRule::Default);
    setWindowTitle(QStringLiteral("Link"));

    // Every button goes into m_Buttons, where Button(id) finds it by matching the id, so the order
    // of adding does not matter.
    auto addButton = [this](int id, int x, int y)
    {
        auto* button = new CBitButton(id, this);
        button->move(DialogUnits::Point(x, y, kUnits));
        m_Buttons.push_back(button);
        return button;
    };
    addButton(kConfirmId, 257, 130);
    addButton(kDeclineId, 324, 130);
    addButton(kOptionIds[0], 11, 27);
    addButton(kOptionIds[1], 10, 63);
    // The third option starts hidden and disabled and stays so, since OnInitDialog shows or hides
    // only the first two.
    addButton(kOptionIds[2], 10, 89)->setVisible(false);
    Button(kOptionIds[2])->setEnabled(false);
    // Dialog-unit x of each reference box; the channel names are placed from the same values.
    const int referenceX[6] = {10, 47, 86, 120, 158, 196};
    for (int c = 0; c < 6; ++c)
        addButton(kReferenceIds[c], referenceX[c], 132);

    // Labels keep the template's places. The option texts run on to the frame's right edge (the
    // template's widths cut the longer ones short); the two notes break into lines.
    const LabelPlace labels[] = {
        {2600, 24, 26, 330, kOptionTextHeight},   {2594, 23, 62, 330, kOptionTextHeight},
        {2595, 24, 88, 330, kOptionTextHeight},   {2601, 198, 17, 160, kOptionTextHeight},
        {2603, 185, 83, 160, kOptionTextHeight},  {kCopyNoteId, 27, 38, 322, kNoteHeight},
        {kLevelNoteId, 23, 74, 242, kNoteHeight},
    };
    for (const LabelPlace& place : labels)
    {
        auto* label = new CFontStatic(this);
        SetControlId(label, place.id);
        label->setGeometry(QRect(DialogUnits::Point(place.x, place.y, kUnits),
                                 QSize(DialogUnits::X(place.width, kUnits), place.height)));
        m_Labels.push_back(label);
    }
    // These three labels start hidden; OnInitDialog fills their texts but never shows them.
    Label(2595)->setVisible(false);
    Label(2601)->setVisible(false);
    Label(2603)->setVisible(false);
    for (int c = 0; c < 6; ++c)
    {
        auto* label = new CFontStatic(this);
        SetControlId(label, 2604 + c);
        // Each channel name sits 22 pixels right of its box's converted x, on the same row.
        label->setGeometry(DialogUnits::X(referenceX[c], kUnits) + kChannelNameOffset,
                           DialogUnits::Y(132, kUnits), kChannelNameWidth, kChannelNameHeight);
        label->SetText(Ch(c));
        m_Labels.push_back(label);
    }

    connect(Button(kConfirmId), &QAbstractButton::clicked, this, &QDialog::accept);
    connect(Button(kDeclineId), &QAbstractButton::clicked, this, &QDialog::reject);
    for (int o = 0; o < 3; ++o)
        connect(Button(kOptionIds[o]), &QAbstractButton::clicked, this, [this, o] { OnOption(o); });
    for (int c = 0; c < 6; ++c)
        connect(Button(kReferenceIds[c]), &QAbstractButton::clicked, this, [this, c] { OnReference(c); });
}

// Linear search by control id that returns null for an unknown id; callers use the result at once,
// so only ids created in the constructor may be passed.
CBitButton* CCH_Link_Dlg::Button(int id) const
{
    for (CBitButton* button : m_Buttons)
        if (ControlId(button) == id)
            return button;
    return nullptr;
}

CFontStatic* CCH_Link_Dlg::Label(int id) const
{
    for (CFontStatic* label : m_Labels)
        if (ControlId(label) == id)
            return label;
    return nullptr;
}

std::vector<int> CCH_Link_Dlg::Members() const
{
    return ViewGroupMembers(m_nGroup);
}

void CCH_Link_Dlg::OnInitDialog()
{
    MarkInitialised();
    const bool chinese = g_Language != 0;
    const bool join = m_nForm == 1;
    // Inputs are pulled into range before they index the six reference buttons or the three
    // options.
    m_nChannel = std::clamp(m_nChannel, 0, 5);
    m_nRefChannel = std::clamp(m_nRefChannel, 0, 5);
    // The option that shows checked is the one chosen until the user picks another, so that
    // confirming at once keeps what the dialog showed.
    m_nInitOption = std::clamp(m_nInitOption, 0, 2);
    m_nOption = m_nInitOption;

    // With choices the background depends on the language; without them one picture serves both.
    SetBackground(m_bChoices != 0 ? ForLanguage(558, 557) : 955);
    for (int id : kOptionIds)
        Button(id)->SetBitmaps(kUnchecked, kUncheckedHover, kTicked, kTicked, kTicked, kTicked);
    for (int id : kReferenceIds)
        Button(id)->SetBitmaps(kUnchecked, kUncheckedHover, kTicked, kTicked, kTicked, kTicked);
    if (chinese)
    {
        Button(kConfirmId)->SetBitmaps(566, 565, 567, 0, 0, 0);
        Button(kDeclineId)->SetBitmaps(563, 562, 564, 0, 0, 0);
        setWindowTitle(Ch(m_nChannel) + QStringLiteral(" 通道联调"));
    }
    else
    {
        Button(kConfirmId)->SetBitmaps(572, 571, 573, 0, 0, 0);
        Button(kDeclineId)->SetBitmaps(569, 568, 570, 0, 0, 0);
        setWindowTitle(Ch(m_nChannel) + QStringLiteral(" join Link"));
    }

    for (int id : {2600, 2594, 2595})
    {
        Label(id)->SetTextStyle(QStringLiteral("Arial"), 18, kWhite, CFontStatic::kLeft);
        Label(id)->SetAlignLeft(true);
    }
    for (int id : {2601, 2603})
        Label(id)->SetTextColor(kWhite);
    for (int id : {kCopyNoteId, kLevelNoteId})
    {
        Label(id)->SetTextStyle(QStringLiteral("Arial"), 17, kNoteRed, CFontStatic::kLeft);
        Label(id)->SetAlignLeft(true);
        Label(id)->SetWordWrap(true);
    }
    for (int c = 0; c < 6; ++c)
    {
        Label(2604 + c)->SetTextColor(kWhite);
        Label(2604 + c)->SetFontSize(16);
    }
    Label(2600)->SetText(m_strOption[0]);
    Label(2594)->SetText(m_strOption[1]);
    Label(2595)->SetText(m_strOption[2]);
    Label(2601)->SetText(m_strOption[3]);
    Label(2603)->SetText(m_strSpare);
    Label(kCopyNoteId)->SetText(m_strCopyNote);

    // With choices, the first two options show and every note is hidden, except the copy warning
    // when joining with option 0 already chosen. Without choices, the option controls hide and the
    // group mode picks the note: 0 gives the copy warning, anything else the level note.
    if (m_bChoices != 0)
    {
        Button(kOptionIds[0])->setVisible(true);
        Button(kOptionIds[1])->setVisible(true);
        for (int id : {2601, kCopyNoteId, 2603, kLevelNoteId})
            Label(id)->setVisible(false);
        if (join && m_nInitOption == 0)
            Label(kCopyNoteId)->setVisible(true);
    }
    else
    {
        Label(kCopyNoteId)->setVisible(m_nGroupMode == 0);
        Label(kLevelNoteId)->setVisible(m_nGroupMode != 0);
        Label(2600)->setVisible(false);
        Label(2594)->setVisible(false);
        Button(kOptionIds[0])->setVisible(false);
        Button(kOptionIds[1])->setVisible(false);
    }

    // Reference buttons for the joining channel and the group's members only; the reference is
    // always one of them.
    std::array<bool, 6> marked{};
    for (int c = 0; c < 6; ++c)
    {
        Button(kReferenceIds[c])->setVisible(false);
        Label(2604 + c)->setVisible(false);
    }
    // In the join form with choices, boxes show for the members of m_nMemberGroup and the joining
    // channel; a reference outside that set falls back to the joining channel, so with members CH2
    // and CH3 and CH1 joining, a reference of CH5 becomes CH1.
    if (m_bChoices != 0 && join)
    {
        for (int c : ViewGroupMembers(m_nMemberGroup))
            marked[c] = true;
        marked[m_nChannel] = true;
        if (!marked[m_nRefChannel])
            m_nRefChannel = m_nChannel;
        for (int c = 0; c < 6; ++c)
        {
            Button(kReferenceIds[c])->setVisible(marked[c]);
            Label(2604 + c)->setVisible(marked[c]);
        }
    }
    // Ticks are set even on hidden buttons, so the recorded reference and option each have a
    // ticked button.
    for (int c = 0; c < 6; ++c)
        Button(kReferenceIds[c])->SetCheck(c == m_nRefChannel ? 1 : 0);
    for (int o = 0; o < 3; ++o)
        Button(kOptionIds[o])->SetCheck(o == m_nInitOption ? 1 : 0);
    // Replaces the copy warning text set above with one built from m_nGroup and the ticked
    // reference.
    BuildLinkTexts();
}

void CCH_Link_Dlg::OnOption(int option)
{
    // Returns at once when the clicked option's button already reports checked, so clicking a
    // choice again cannot undo it; otherwise that option alone is ticked.
    CBitButton* button = Button(kOptionIds[option]);
    if (button->GetCheck() != 0)
        return;
    m_nOption = option;
    for (int o = 0; o < 3; ++o)
        Button(kOptionIds[o])->SetCheck(o == option ? 1 : 0);
    Button(kConfirmId)->setEnabled(true);
    // Only the join form switches notes: option 0 shows the copy warning, option 1 rebuilds the
    // texts for level linking and shows that note, and option 2 hides the copy warning and leaves
    // the level note as it was.
    if (m_nForm != 1)
        return;
    switch (option)
    {
    case 0:
        Label(kCopyNoteId)->setVisible(true);
        Label(kLevelNoteId)->setVisible(false);
        break;
    case 1:
        BuildLevelTexts();
        Label(kCopyNoteId)->setVisible(false);
        Label(kLevelNoteId)->setVisible(true);
        break;
    default:
        Label(kCopyNoteId)->setVisible(false);
        break;
    }
}

void CCH_Link_Dlg::OnReference(int channel)
{
    // Follows the same one-of-a-kind rule as OnOption; a new reference changes which channels get
    // overwritten, so the notes are rebuilt.
    CBitButton* button = Button(kReferenceIds[channel]);
    if (button->GetCheck() != 0)
        return;
    m_nRefChannel = channel;
    for (int c = 0; c < 6; ++c)
        Button(kReferenceIds[c])->SetCheck(c == channel ? 1 : 0);
    BuildLinkTexts();
}

void CCH_Link_Dlg::BuildLinkTexts()
{
    Label(kCopyNoteId)->SetText(QString());
    const std::vector<int> members = Members();
    const int cur = m_nChannel;
    const int ref = m_nRefChannel;
    QString list;
    // When the reference is another channel, the list names every member except the reference,
    // comma-separated, then the joining channel; members CH1 to CH3 with CH4 joining and CH2 as
    // reference give CH1, CH3, CH4.
    if (cur != ref)
    {
        for (int m : members)
            if (m != ref)
                list += Ch(m) + QStringLiteral(", ");
        list += Ch(cur) + QStringLiteral(" ");
    }
    else if (members.size() >= 2)
    {
        // When the joining channel is its own reference and the group has at least two members,
        // every member is listed, with commas after all but the joining channel.
        for (int m : members)
            list += m != cur ? Ch(m) + QStringLiteral(", ") : Ch(m);
    }
    else
    {
        // Otherwise, with fewer than two members, the members other than the reference are listed
        // with spaces.
        for (int m : members)
            if (m != ref)
                list += Ch(m) + QStringLiteral(" ");
    }
    // Names the group's members except the joining channel, each followed by a comma, for the
    // level note.
    QString others;
    for (int m : members)
        if (m != cur)
            others += Ch(m) + QStringLiteral(",");
    ComposeNotes(list, others);
}

void CCH_Link_Dlg::BuildLevelTexts()
{
    const std::vector<int> members = Members();
    const int cur = m_nChannel;
    const int ref = m_nRefChannel;
    QString list;
    QString others;
    for (int m : members)
        if (m != cur)
            others += Ch(m) + QStringLiteral(",");
    // When the joining channel is the reference, the level list is every member, separated by
    // spaces.
    if (cur == ref)
    {
        for (int m : members)
            list += Ch(m) + QStringLiteral(" ");
    }
    else
    {
        for (int m : members)
            if (m != ref)
            {
                list += Ch(m) + QStringLiteral(",");
                others += Ch(m) + QStringLiteral(",");
            }
        list += Ch(cur) + QStringLiteral(" ");
    }
    ComposeNotes(list, others);
}

// The copy warning names the reference and the channels list overwrites; the level note the
// joining channel and the others of the group.
void CCH_Link_Dlg::ComposeNotes(const QString& list, const QString& others)
{
    // Both notes are rebuilt on every call, whichever one is visible, and SetNotes puts both on
    // their labels.
    const QString cur = Ch(m_nChannel);
    const QString ref = Ch(m_nRefChannel);
    if (g_Language != 0)
    {
        m_strCopyNote = QStringLiteral("参考 ") + ref + QStringLiteral(": ") + list +
                        QStringLiteral(" 通道的分频器和均衡器设置将被覆盖！");
        m_strLevelNote =
            cur + QStringLiteral(" 加入群组 ") + others + QStringLiteral(" 联调输出电平,没有任何内容被复制");
    }
    else
    {
        m_strCopyNote = QStringLiteral("Reference ") + ref + QStringLiteral(": ") + list +
                        QStringLiteral(" The crossover and EQ settings will be overwritten!");
        m_strLevelNote = cur + QStringLiteral(" joins the group ") + others +
                         QStringLiteral(" Link output level. Nothing is copied");
    }
    SetNotes();
}

void CCH_Link_Dlg::SetNotes()
{
    Label(kCopyNoteId)->SetText(m_strCopyNote);
    Label(kLevelNoteId)->SetText(m_strLevelNote);
}

/*
 * Builds and runs the panel that edits one output channel: 31 band columns, each with frequency, Q
 * and gain fields, a fader and a bypass button, plus the crossover, limiter and output-gain
 * controls, all placed in dialog units. The constructor builds the controls and connects them.
 * Create gives the panel its parent and size. InitControls must then set the ranges, modes and key
 * filter before the panel is used. LoadChannel fills the controls from the current channel,
 * clamped for display only. Every control reports by its id to OnCommand or OnListSelected. Their
 * handlers write m_pCurrent, copy the change to coupled or linked channels and redraw the graph.
 */
#include "OutputDlg.h"

#include "ArtLibrary.h"
#include "BitButton.h"
#include "BitmapSlider.h"
#include "ButtonRadio.h"
#include "ChannelLinks.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FStatic.h"
#include "Filter.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LimiterSlot.h"
#include "MessageBoxPort.h"
#include "NumEdit.h"
#include "NumEditMode.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "PostUserMessage.h"
#include "ProgramFont.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "ViewServices.h"
#include "XPButton.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <QValidator>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace
{

// Left edges, in dialog units, of the 31 band columns; every control of a column is centred on
// its edit.
constexpr std::array<int, COutputDlg::kBands> kBandX{39,  64,  89,  115, 141, 166, 192, 218, 244, 269, 294,
                                                     320, 345, 372, 398, 423, 449, 475, 501, 526, 551, 576,
                                                     601, 626, 653, 679, 705, 730, 756, 781, 808};
// Each column's label and three fields are this wide. The band x positions step by 25 or 26 units,
// so neighbouring columns leave a gap of a few units between them.
constexpr int kColumnWidthDu = 22;
// Row tops, in dialog units. BuildControls places every control of a column at the column's x from
// kBandX and at one of these y values.
constexpr int kLabelY = 4;
constexpr int kFreqY = 20;
constexpr int kQY = 35;
constexpr int kGainY = 49;
constexpr int kSliderY = 62;
constexpr int kBypassY = 141;
// A visible spin sits inside the right end of its field's template rectangle.
constexpr int kSpinWidthDu = 9;

// CH6's high-pass stays at or below 100 Hz.
constexpr int kCh6 = 5;
constexpr int kCh6HighPassLimit = 100;
// Graph item numbers that ApplyCrossover gives to Redraw for the two crossover curves. They come
// just after the band indexes 0 to 30 that FocusMarks passes.
constexpr int kHpGraphItem = 31;
constexpr int kLpGraphItem = 32;
// The output-gain field accepts at most six typed characters, through TypedLengthLimit.
constexpr int kOutputGainTextLimit = 6;

// A band label is grey normally and red while HighlightBandLabel marks it.
const QColor kLabelGrey(200, 200, 200);
const QColor kLabelRed(255, 0, 0);

// What a field shows of a model value: the value held within the field's range. The model keeps
// what it loaded; only the display is bounded.
int Shown(int value, int lowest, int highest)
{
    // For example, Shown(25000, 20, 20000) gives 20000, and the model still holds 25000.
    return std::clamp(value, lowest, highest);
}

// A signed 16-bit word of the record (limiter threshold, output gain), as the field shows it.
int ShownWord(int value, int lowest, int highest)
{
    // The int16_t cast runs first, so a stored 0xFFFF reads as -1 and clamps to lowest, not to
    // highest. For example, 65535 becomes -1 and then 0.
    return std::clamp(static_cast<int>(static_cast<std::int16_t>(value)), lowest, highest);
}

// Limits what the user types to a number of characters; texts the program sets are not limited.
class TypedLengthLimit : public QValidator
{
public:
    // The validator's parent is the field it limits, so the field deletes it.
    TypedLengthLimit(int limit, QObject* parent) : QValidator(parent), m_Limit(limit) {}
    State validate(QString& input, int& /*pos*/) const override
    {
        // A text exactly at the limit still passes. With a limit of 6, "-12.50" is accepted and a
        // seventh typed character is refused.
        return input.size() <= m_Limit ? Acceptable : Invalid;
    }

private:
    int m_Limit;
};

QStringList FamilyTexts()
{
    // A nonzero g_Language picks the Chinese names. Both sets list the three families in the same
    // order, so a list index means the same family in either language.
    if (g_Language != 0)
        return {QStringLiteral("宁克"), QStringLiteral("贝塞尔"), QStringLiteral("巴特沃斯")};
    return {QStringLiteral("Link_Ril"), QStringLiteral("Bessel"), QStringLiteral("Butter_W")};
}

// The nine slope texts of the output filters, so that the list index is the slope code.
QStringList SlopeTexts()
{
    // Index 8 is "OFF", so slope code 8 shows as OFF.
    return {QStringLiteral("6dB/Oct"),  QStringLiteral("12dB/Oct"), QStringLiteral("18dB/Oct"),
            QStringLiteral("24dB/Oct"), QStringLiteral("30dB/Oct"), QStringLiteral("36dB/Oct"),
            QStringLiteral("42dB/Oct"), QStringLiteral("48dB/Oct"), QStringLiteral("OFF")};
}

QStringList ReleaseTexts()
{
    // Release codes 0 to 5 select these six entries. OnReleaseChanged accepts only indexes below
    // kLimiterReleaseCodes.
    return {QStringLiteral("Atk × 2"), QStringLiteral("Atk × 4"),  QStringLiteral("Atk × 6"),
            QStringLiteral("Atk × 8"), QStringLiteral("Atk × 16"), QStringLiteral("Atk × 32")};
}

// A list shows a code within its entries, or nothing for a code it has no entry for.
void SelectCode(QComboBox* list, int code)
{
    // For example, code 9 in the nine-entry slope list gives -1, which leaves the list with no
    // selection.
    list->setCurrentIndex(code >= 0 && code < list->count() ? code : -1);
}

bool IsEnter(int key)
{
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter steps through the frequency row, the Q row and the gain row, then back to the first band.
int NextOnEnter(int id)
{
    // From the last frequency field, Enter goes to the first Q field. From the last gain field it
    // goes back to the first frequency field, which closes the cycle. A result of 0 marks an id
    // outside the three rows, and TranslateKey then leaves the key alone.
    constexpr int last = COutputDlg::kBands - 1;
    if (id >= COutputDlg::kFreqEditBase && id <= COutputDlg::kFreqEditBase + last)
        return id < COutputDlg::kFreqEditBase + last ? id + 1 : COutputDlg::kQEditBase;
    if (id >= COutputDlg::kQEditBase && id <= COutputDlg::kQEditBase + last)
        return id < COutputDlg::kQEditBase + last ? id + 1 : COutputDlg::kGainEditBase;
    if (id >= COutputDlg::kGainEditBase && id <= COutputDlg::kGainEditBase + last)
        return id < COutputDlg::kGainEditBase + last ? id + 1 : COutputDlg::kFreqEditBase;
    return 0;
}

// Band index of a family id, or -1.
int BandOf(int id, int base)
{
    // For example, with base kSliderBase, the id kSliderBase + 30 gives band 30 and kSliderBase +
    // 31 gives -1.
    return id >= base && id < base + COutputDlg::kBands ? id - base : -1;
}

// Which filter of a channel holds a crossover value, and how the value is read and written.
struct CrossoverAccess
{
    // highPass picks the channel's high-pass filter instead of its low-pass filter. get and set
    // are the CFilter members that read and write this value.
    bool highPass;
    int (CFilter::*get)() const;
    void (CFilter::*set)(int, int);
};

// kLowPassFrequency leaves the switch through the break and ends at the final return. Any value
// outside the enumerators ends there too.
CrossoverAccess AccessOf(CrossoverValue value)
{
    switch (value)
    {
    case CrossoverValue::kHighPassFamily:
        return {true, &CFilter::GetFamily, &CFilter::SetFamily};
    case CrossoverValue::kHighPassSlope:
        return {true, &CFilter::GetSlope, &CFilter::SetSlope};
    case CrossoverValue::kHighPassFrequency:
        return {true, &CFilter::GetFrequency, &CFilter::SetFrequency};
    case CrossoverValue::kLowPassFamily:
        return {false, &CFilter::GetFamily, &CFilter::SetFamily};
    case CrossoverValue::kLowPassSlope:
        return {false, &CFilter::GetSlope, &CFilter::SetSlope};
    case CrossoverValue::kLowPassFrequency:
        break;
    }
    return {false, &CFilter::GetFrequency, &CFilter::SetFrequency};
}

CFilter* FilterOf(const CKTV_OutData& channel, CrossoverValue value)
{
    // The result is whatever the channel's getter returns. OnCrossoverList and the frequency
    // handlers test it for null.
    return AccessOf(value).highPass ? channel.GetHPFilter() : channel.GetLPFilter();
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

COutputDlg::COutputDlg(QWidget* parent) : QWidget(parent)
{
    // The template's font, which every control without a font of its own takes.
    setFont(ProgramFont::ArialPoints(70));
    // The panel paints every pixel of itself, so nothing beneath it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // ConnectCommands finds the controls with findChildren, so BuildControls must run first.
    BuildControls();
    ConnectCommands();
    // The panel starts hidden; Show or the parent makes it visible.
    hide();
}

COutputDlg::~COutputDlg()
{
    // The bound channel's bands would otherwise keep pointers to faders that are destroyed with
    // this widget.
    UnbindSliders();
}

std::size_t COutputDlg::Index(int band)
{
    // Clamps the band to 0..30 so that indexing the std::array members never leaves their bounds.
    // For example, -1 maps to column 0 and 40 maps to column 30.
    return static_cast<std::size_t>(std::clamp(band, 0, kBands - 1));
}

void COutputDlg::BuildControls()
{
    // Creates a centred numeric field with its control id at the given pixel rectangle.
    auto edit = [this](int id, const QRect& rect)
    {
        auto* field = new CNumEdit(this);
        SetControlId(field, id);
        field->setGeometry(rect);
        field->setAlignment(Qt::AlignCenter);
        return field;
    };
    // A spin gets only its id here. The caller places it, or hides it as the band spins are
    // hidden.
    auto spin = [this](int id)
    {
        auto* control = new CNumSpin(this);
        SetControlId(control, id);
        return control;
    };
    // A field with its visible spin at the right end of the template rectangle.
    auto fieldWithSpin =
        [&](CNumEdit*& field, int editId, CNumSpin*& control, int spinId, int x, int y, int w)
    {
        // For example, a 48-unit template with a 9-unit spin leaves the field the left 39 units.
        // QRect::right() is left + width - 1, hence the + 1 when the spin is placed.
        const QRect rect = DialogUnits::Rect(x, y, w, 12, COutputDlg::kUnits);
        const int spinWidth = DialogUnits::X(kSpinWidthDu, COutputDlg::kUnits);
        field = edit(editId, rect.adjusted(0, 0, -spinWidth, 0));
        control = spin(spinId);
        control->setGeometry(rect.right() + 1 - spinWidth, rect.top(), spinWidth, rect.height());
    };
    // Creates a drop-down list with its id and its entries, 12 units high.
    auto list = [this](int id, int x, int y, int w, const QStringList& items)
    {
        auto* combo = new QComboBox(this);
        SetControlId(combo, id);
        combo->setGeometry(DialogUnits::Rect(x, y, w, 12, COutputDlg::kUnits));
        combo->addItems(items);
        return combo;
    };

    // Three buttons at the top right: reset EQ, EQ mode and all-bypass. SetLanguage gives them
    // their bitmaps.
    m_ResetButton = new CXPButton(kResetEqButton, this);
    m_ResetButton->setText(QStringLiteral("BY"));
    m_ResetButton->setGeometry(DialogUnits::Rect(961, 52, 38, 12, COutputDlg::kUnits));
    m_ModeButton = new CXPButton(kEqModeButton, this);
    m_ModeButton->setText(QStringLiteral("BY"));
    m_ModeButton->setGeometry(DialogUnits::Rect(958, 19, 38, 12, COutputDlg::kUnits));
    m_AllBypassButton = new CXPButton(kAllBypassButton, this);
    m_AllBypassButton->setText(QStringLiteral("ALLBYPASS"));
    m_AllBypassButton->setGeometry(DialogUnits::Rect(960, 78, 36, 14, COutputDlg::kUnits));

    // One pass per band column builds its label, three fields, three hidden spins, fader and
    // bypass button.
    for (int i = 0; i < kBands; ++i)
    {
        const std::size_t k = Index(i);
        const int x = kBandX[k];
        // Labels count from 1, so column k is labelled k + 1.
        auto* label = new CFontStatic(this);
        SetControlId(label, kBandLabelBase + i);
        label->setGeometry(DialogUnits::Rect(x, kLabelY, kColumnWidthDu, 8, COutputDlg::kUnits));
        label->SetText(QString::number(i + 1));
        m_BandLabels[k] = label;

        m_FreqEdits[k] =
            edit(kFreqEditBase + i, DialogUnits::Rect(x, kFreqY, kColumnWidthDu, 9, COutputDlg::kUnits));
        m_QEdits[k] = edit(kQEditBase + i, DialogUnits::Rect(x, kQY, kColumnWidthDu, 9, COutputDlg::kUnits));
        m_GainEdits[k] =
            edit(kGainEditBase + i, DialogUnits::Rect(x, kGainY, kColumnWidthDu, 9, COutputDlg::kUnits));
        // The band spins are hidden: they step the fields by the arrow keys.
        for (auto [spins, base] : {std::pair{&m_FreqSpins, kFreqSpinBase}, std::pair{&m_QSpins, kQSpinBase},
                                   std::pair{&m_GainSpins, kGainSpinBase}})
        {
            (*spins)[k] = spin(base + i);
            (*spins)[k]->hide();
        }

        // The fader's 20-unit width is provisional: InitControls centres it on the column after
        // its pictures set its size.
        auto* slider = new CBitmapSlider(this);
        SetControlId(slider, kSliderBase + i);
        slider->setGeometry(DialogUnits::Rect(x, kSliderY, 20, 61, COutputDlg::kUnits));
        m_Sliders[k] = slider;

        // The bypass button sits 3 units in from the column edge until InitControls centres it.
        auto* bypass = new CXPButton(kBypassButtonBase + i, this);
        bypass->setText(QStringLiteral("BY"));
        bypass->setGeometry(DialogUnits::Rect(x + 3, kBypassY, 16, 12, COutputDlg::kUnits));
        m_BypassButtons[k] = bypass;
    }

    // The check box mirrors the all-bypass state with ShowAllBypassState and reports under
    // kAllBypassCheck.
    m_AllBypassCheck = new CButtonRadio(CButtonRadio::kCheckBox, this);
    SetControlId(m_AllBypassCheck, kAllBypassCheck);
    m_AllBypassCheck->setText(QStringLiteral("All ByPass"));
    m_AllBypassCheck->SetTextColor(kLabelGrey);
    m_AllBypassCheck->setGeometry(DialogUnits::Rect(59, 201, 53, 10, COutputDlg::kUnits));

    // SetLanguage later replaces these entries with FamilyTexts and keeps the selected index.
    const QStringList families{QStringLiteral("Link_Ril"), QStringLiteral("Bessel"),
                               QStringLiteral("BTWorth")};
    // Crossover lists and fields, the high-pass column to the left of the low-pass column,
    // followed by the limiter fields and the output-gain field.
    m_HpFamily = list(kHpFamilyList, 418, 160, 48, families);
    m_LpFamily = list(kLpFamilyList, 470, 160, 48, families);
    fieldWithSpin(m_HpFreqEdit, kHpFreqEdit, m_HpFreqSpin, kHpFreqSpin, 420, 188, 48);
    fieldWithSpin(m_LpFreqEdit, kLpFreqEdit, m_LpFreqSpin, kLpFreqSpin, 472, 188, 48);
    m_HpSlope = list(kHpSlopeList, 420, 215, 48, SlopeTexts());
    m_LpSlope = list(kLpSlopeList, 472, 215, 48, SlopeTexts());
    fieldWithSpin(m_ThresholdEdit, kThresholdEdit, m_ThresholdSpin, kThresholdSpin, 564, 175, 44);
    fieldWithSpin(m_AttackEdit, kAttackEdit, m_AttackSpin, kAttackSpin, 564, 203, 44);
    m_Release = list(kReleaseList, 564, 230, 44, ReleaseTexts());
    fieldWithSpin(m_OutputGainEdit, kOutputGainEdit, m_OutputGainSpin, kOutputGainSpin, 401, 320, 44);

    // Only controls visible at the end of construction are recorded, so ShowWhatTheFrameHolds
    // never reveals the hidden band spins.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            m_TemplateShown.push_back(child);
}

void COutputDlg::ShowWhatTheFrameHolds()
{
    // The panel's rectangle is cut down to the part inside the parent, whose origin mapFromParent
    // expresses in panel coordinates. For example, with the panel at x = -100 the parent starts at
    // panel x 100, so controls left of x 100 are hidden. A control is shown only if its whole
    // geometry fits, so a control partly clipped by the frame is hidden.
    QRect shown = rect();
    if (const QWidget* frame = parentWidget())
        shown &= QRect(mapFromParent(QPoint(0, 0)), frame->size());
    for (QWidget* control : m_TemplateShown)
        control->setVisible(shown.contains(control->geometry()));
}

// Every control reports to the panel by its id, as a dialog's controls report commands.
void COutputDlg::ConnectCommands()
{
    // Fields and spins pass their own id with Command, and each one ends in OnCommand.
    for (CNumEdit* field : findChildren<CNumEdit*>())
        connect(field, &CNumEdit::Command, this, &COutputDlg::OnCommand);
    for (CNumSpin* control : findChildren<CNumSpin*>())
        connect(control, &CNumSpin::Command, this, &COutputDlg::OnCommand);
    // Each button is captured by the lambda, so the click reports the id the button holds at the
    // time of the click.
    for (CXPButton* button : findChildren<CXPButton*>())
        connect(button, &QAbstractButton::clicked, this, [this, button] { OnCommand(ControlId(button)); });
    connect(m_AllBypassCheck, &QAbstractButton::clicked, this, [this] { OnCommand(kAllBypassCheck); });
    // QComboBox::activated fires only on a choice by the user. SelectCode and setCurrentIndex in
    // LoadChannel and SetLanguage therefore never reach the handlers.
    for (QComboBox* combo : findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, this, [this, combo] { OnListSelected(ControlId(combo)); });
}

bool COutputDlg::Create(QWidget* parent)
{
    // Reparents the panel, sizes it to 1006 by 336 dialog units and keeps it hidden. It always
    // returns true.
    setParent(parent);
    resize(DialogUnits::Size(1006, 336, COutputDlg::kUnits));
    hide();
    return true;
}

void COutputDlg::InitControls()
{
    // 1 to 3: the limiter threshold and attack and the output gain.
    m_ThresholdSpin->SetBuddy(m_ThresholdEdit);
    // The threshold spin counts codes from 0 to kLimiterThresholdMax. The field shows each code
    // through the dBu offset and step.
    m_ThresholdSpin->SetRange32(0, kLimiterThresholdMax);
    m_ThresholdEdit->SetMode(NUMMODE_LEVEL_DBU);
    m_ThresholdEdit->SetOffset(kLimiterThresholdOffsetDb);
    m_ThresholdEdit->SetScale(kLimiterThresholdStepDb);

    m_AttackSpin->SetBuddy(m_AttackEdit);
    // The attack spin counts from 0 to kLimiterAttackMax, and the field shows the code as a time
    // in milliseconds.
    m_AttackSpin->SetRange32(0, kLimiterAttackMax);
    m_AttackEdit->SetMode(NUMMODE_TIME_MS);

    m_OutputGainSpin->SetBuddy(m_OutputGainEdit);
    // The output-gain spin counts codes from 0 to kChannelGainMax. The field shows them with scale
    // 1 and offset 60.
    m_OutputGainSpin->SetRange32(0, kChannelGainMax);
    m_OutputGainEdit->SetScale(1.0);
    m_OutputGainEdit->SetOffset(60.0);
    m_OutputGainEdit->SetMode(NUMMODE_GAIN_DB);
    // The field owns the validator, so it is deleted with the field.
    m_OutputGainEdit->setValidator(new TypedLengthLimit(kOutputGainTextLimit, m_OutputGainEdit));

    // 4 and 5: the crossover frequencies take their mode before their range, so their spins step
    // on the frequency grid.
    m_LpFreqEdit->SetMode(NUMMODE_FREQUENCY_HZ);
    m_LpFreqSpin->SetBuddy(m_LpFreqEdit);
    m_LpFreqSpin->SetRange32(kLowestFrequencyHz, kHighestFrequencyHz);
    m_HpFreqEdit->SetMode(NUMMODE_FREQUENCY_HZ);
    m_HpFreqSpin->SetBuddy(m_HpFreqEdit);
    m_HpFreqSpin->SetRange32(kLowestFrequencyHz, kHighestFrequencyHz);

    // 6: the band columns. A band's frequency spin gets its range before the field its mode, so
    // it steps in whole hertz.
    for (int i = 0; i < kBands; ++i)
    {
        const std::size_t k = Index(i);
        m_FreqSpins[k]->SetBuddy(m_FreqEdits[k]);
        m_FreqSpins[k]->SetRange32(kLowestFrequencyHz, kHighestFrequencyHz);
        m_FreqEdits[k]->SetMode(NUMMODE_FREQUENCY);

        m_QSpins[k]->SetBuddy(m_QEdits[k]);
        m_QEdits[k]->SetMode(NUMMODE_Q);
        // The Q spin steps through indexes 0 to kLastQStep, which the Q mode field shows.
        m_QSpins[k]->SetRange32(0, kLastQStep);

        m_GainSpins[k]->SetBuddy(m_GainEdits[k]);
        m_GainSpins[k]->SetRange32(0, kBandGainCodeMax);
        // The gain field shows a code through scale 0.1 and offset 20. SetBuddySlider ties it to
        // the column's fader.
        m_GainEdits[k]->SetScale(0.1);
        m_GainEdits[k]->SetOffset(20.0);
        m_GainEdits[k]->SetMode(NUMMODE_SCALED);

        CBitmapSlider* slider = m_Sliders[k];
        slider->SetBitmapChannel(420, 217, false, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetBitmapThumb(218, 219, true, CBitmapSlider::kColourFromPixel, 0, 0);
        // The fader covers the same code range as the gain spin, so OnBandSlider and OnBandGain
        // can copy a position from one to the other unchanged.
        slider->SetRange(0, kBandGainCodeMax, false);
        slider->SetMargin(4, 5, 1, 1);
        m_GainEdits[k]->SetBuddySlider(slider);

        m_BandLabels[k]->SetTextStyle(QString(), 15, kLabelGrey, CFontStatic::kNotBold);
        m_BypassButtons[k]->SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);

        // The pictures gave the fader and the button their sizes: centre them on the column.
        const int centre = m_FreqEdits[k]->geometry().center().x();
        slider->move(centre - slider->width() / 2 + 1, slider->y());
        m_BypassButtons[k]->move(centre - m_BypassButtons[k]->width() / 2 + 1, m_BypassButtons[k]->y());
    }

    // The keys every control of the panel passes through the panel first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void COutputDlg::SetLanguage()
{
    // Each language has its own bitmap ids for the three top buttons.
    if (g_Language != 0)
    {
        m_ResetButton->SetBitmaps(3302, 3303, 3303, 3302, 3303, 3303);
        m_ModeButton->SetBitmaps(3318, 3319, 3319, 3316, 3317, 3317);
        m_AllBypassButton->SetBitmaps(8812, 8813, 8813, 8810, 8811, 8811);
    }
    else
    {
        m_ResetButton->SetBitmaps(3300, 3301, 3301, 3300, 3301, 3301);
        m_ModeButton->SetBitmaps(3312, 3313, 3313, 3310, 3311, 3311);
        m_AllBypassButton->SetBitmaps(8822, 8823, 8823, 8820, 8821, 8821);
    }
    // clear() resets the index to -1, so the index is saved first and then restored. This works
    // because both name sets hold three families in the same order. Neither call emits activated,
    // so the model is not touched.
    for (QComboBox* familyList : {m_LpFamily, m_HpFamily})
    {
        const int selection = familyList->currentIndex();
        familyList->clear();
        familyList->addItems(FamilyTexts());
        familyList->setCurrentIndex(selection);
    }
    update();
}

void COutputDlg::Show(int showCommand)
{
    // Any command other than kHide shows the panel.
    setVisible(showCommand != kHide);
}

void COutputDlg::RefreshModeControls(int /*mode*/) {}

// ---- Loading a channel --------------------------------------------------------------------------

void COutputDlg::LoadChannel()
{
    // With no data or no channel the method returns without changing anything, so the previously
    // shown channel stays current.
    if (m_pData == nullptr)
        return;
    // g_CurrentChannel is clamped to 0..kOutputChannels-1 before the lookup.
    CKTV_OutData* channel = m_pData->GetOutData(std::clamp(g_CurrentChannel, 0, kOutputChannels - 1));
    if (channel == nullptr)
        return;
    m_pCurrent = channel;

    // m_AllOff caches the channel's all-bypass state. ToggleAllBypass falls back on it when the
    // view has no all-bypass button.
    m_AllOff = channel->IsEqBypassed();
    ShowAllBypassState(m_AllOff);

    m_EqMode = channel->GetEqMode();
    // The panel's mode button and the view's mode button both follow the channel. A nonzero mode
    // disables the frequency and Q fields.
    m_ModeButton->SetState(m_EqMode);
    if (m_pView != nullptr && m_pView->EqModeButton() != nullptr)
        m_pView->EqModeButton()->SetState(m_EqMode);
    EnableFreqQEdits(m_EqMode);

    // The faders are bound before the band loop so that they belong to this channel while its
    // values are shown.
    BindSliders(channel);
    for (int i = 0; i < kBands; ++i)
    {
        const std::size_t k = Index(i);
        const CFilter* band = channel->GetBand(i);
        // The gain is clamped once and given to both the spin and the fader (with ShowValue), so
        // the two agree.
        const int gain = Shown(band->GetGainCode(), 0, kBandGainCodeMax);
        m_FreqSpins[k]->SetPos(Shown(band->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz));
        m_QSpins[k]->SetPos(Shown(band->GetBandwidthStep(), 0, kLastQStep));
        m_GainSpins[k]->SetPos(gain);
        m_Sliders[k]->ShowValue(gain);
        // ShowBandBypass runs last. For a bypassed band it overwrites the gain with "0.0" and the
        // 0 dB code, whatever gain the model holds.
        ShowBandBypass(band->IsOff(), i);
    }
    ShowCrossoverAndLimiter();

    // Ends with no label highlighted and no active field, because both calls pass off.
    RefreshModeControls(1);
    HighlightBandLabel(0, 0);
    SetActiveEdit(0, 0, 0);
}

// The crossover, limiter and output-gain fields show the channel too, so that no field keeps a
// value of the channel shown before.
void COutputDlg::ShowCrossoverAndLimiter()
{
    // Reads m_pCurrent without a check. LoadChannel is its only caller and sets the pointer first.
    const CFilter* hp = m_pCurrent->GetHPFilter();
    const CFilter* lp = m_pCurrent->GetLPFilter();
    if (hp != nullptr)
    {
        SelectCode(m_HpFamily, hp->GetFamily());
        SelectCode(m_HpSlope, hp->GetSlope());
        m_HpFreqSpin->SetPos(Shown(hp->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz));
    }
    if (lp != nullptr)
    {
        SelectCode(m_LpFamily, lp->GetFamily());
        SelectCode(m_LpSlope, lp->GetSlope());
        m_LpFreqSpin->SetPos(Shown(lp->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz));
    }
    // These snapshots are what OnCrossoverList compares against. A code with no entry leaves -1.
    m_HpFamilySel = m_HpFamily->currentIndex();
    m_HpSlopeSel = m_HpSlope->currentIndex();
    m_LpFamilySel = m_LpFamily->currentIndex();
    m_LpSlopeSel = m_LpSlope->currentIndex();

    // The threshold and the output gain are signed 16-bit words, hence ShownWord. The attack is a
    // plain code, hence Shown.
    m_ThresholdSpin->SetPos(ShownWord(m_pCurrent->GetLimiterThreshold(), 0, kLimiterThresholdMax));
    m_AttackSpin->SetPos(Shown(m_pCurrent->GetLimiterAttack(), 0, kLimiterAttackMax));
    SelectCode(m_Release, m_pCurrent->GetLimiterRelease());
    m_OutputGainSpin->SetPos(ShownWord(m_pCurrent->GetGain(), 0, kChannelGainMax));
}

// The faders follow the bands of the channel shown while its points are dragged on the graph; the
// bands of a channel shown before let go of them.
void COutputDlg::BindSliders(CKTV_OutData* channel)
{
    // The old binding is released only when the channel differs. Rebinding the same channel leaves
    // its bands pointing at the faders.
    if (m_pBound != channel)
        UnbindSliders();
    m_pBound = channel;
    for (int i = 0; i < kBands; ++i)
        channel->GetBand(i)->SetSlider(m_Sliders[Index(i)]);
}

void COutputDlg::UnbindSliders()
{
    if (m_pBound == nullptr)
        return;
    // The loop stops at the smaller of kBands and the channel's own band count. Only a band still
    // pointing at this panel's fader loses it, so a band bound elsewhere keeps its own fader.
    for (int i = 0; i < kBands && i < m_pBound->GetBandCount(); ++i)
    {
        CFilter* band = m_pBound->GetBand(i);
        if (band->GetSlider() == m_Sliders[Index(i)])
            band->SetSlider(nullptr);
    }
    m_pBound = nullptr;
}

// ---- Looks ----------------------------------------------------------------------------------------

void COutputDlg::ShowBandBypass(int off, int band)
{
    // A bypassed band shows button state 1, the text "0.0" and the 0 dB code on its spin and
    // fader. An active band changes only the button, so callers refresh its gain display first, as
    // OnBandBypass and ToggleAllBypass do.
    const std::size_t k = Index(band);
    if (off != 0)
    {
        m_BypassButtons[k]->SetState(1);
        m_GainEdits[k]->setText(QStringLiteral("0.0"));
        m_GainSpins[k]->SetPos(kBandGainCodeZeroDb);
        m_Sliders[k]->SetValue(kBandGainCodeZeroDb);
    }
    else
    {
        m_BypassButtons[k]->SetState(0);
    }
}

// In graphic mode (geq nonzero) only the gain fields stay editable. TranslateKey's Enter walk
// skips the disabled fields.
void COutputDlg::EnableFreqQEdits(int geq)
{
    for (int i = 0; i < kBands; ++i)
    {
        m_FreqEdits[Index(i)]->setEnabled(geq == 0);
        m_QEdits[Index(i)]->setEnabled(geq == 0);
    }
}

void COutputDlg::HighlightBandLabel(int band, int on)
{
    // The previous label goes back to grey first, so at most one label is red at a time. An on
    // value of 0 only clears.
    if (m_HighlightedLabel != nullptr)
        m_HighlightedLabel->SetTextStyle(QString(), 15, kLabelGrey, CFontStatic::kNotBold);
    if (on == 0)
    {
        m_HighlightedLabel = nullptr;
        return;
    }
    m_HighlightedLabel = m_BandLabels[Index(band)];
    m_HighlightedLabel->SetTextStyle(QString(), 15, kLabelRed, CFontStatic::kNotBold);
}

// which is 0 for the frequency field, 1 for Q and any other value for gain. As with labels, at
// most one field is active at a time.
void COutputDlg::SetActiveEdit(int band, int which, int on)
{
    if (m_ActiveEdit != nullptr)
        m_ActiveEdit->SetActive(false);
    if (on == 0)
    {
        m_ActiveEdit = nullptr;
        return;
    }
    const std::size_t k = Index(band);
    m_ActiveEdit = which == 0 ? m_FreqEdits[k] : which == 1 ? m_QEdits[k] : m_GainEdits[k];
    m_ActiveEdit->SetActive(true);
}

void COutputDlg::FocusMarks(int band, int which)
{
    // Marks the band everywhere: its graph item, its label and the field of the row given by
    // which.
    RedrawGraph(band);
    HighlightBandLabel(band, 1);
    SetActiveEdit(band, which, 1);
}

void COutputDlg::RedrawGraph(int item)
{
    // Does nothing without a view or without a graph.
    if (m_pView != nullptr && m_pView->Graph() != nullptr)
        m_pView->Graph()->Redraw(item);
}

void COutputDlg::ShowAllBypassState(int allOff)
{
    // The check box, the panel's button and the view's button all take the same value.
    m_AllBypassCheck->setChecked(allOff != 0);
    m_AllBypassButton->SetState(allOff);
    if (m_pView != nullptr && m_pView->AllBypassButton() != nullptr)
        m_pView->AllBypassButton()->SetCheck(allOff);
}

CFontStatic* COutputDlg::HighlightedLabel() const
{
    return m_HighlightedLabel;
}

CNumEdit* COutputDlg::ActiveEdit() const
{
    return m_ActiveEdit;
}

QWidget* COutputDlg::Control(int id) const
{
    // A linear search through all descendants. The first control with the id wins, and nullptr
    // means none.
    for (QWidget* child : findChildren<QWidget*>())
        if (ControlId(child) == id)
            return child;
    return nullptr;
}

// ---- Messages, commands and keys ----------------------------------------------------------------

bool COutputDlg::event(QEvent* event)
{
    // The wParam of a slider message carries the fader's id. Both moving and moved update the
    // band. The message is consumed even when the id is not a band fader.
    if (const UserMessageEvent* message = UserMessageEvent::From(event))
    {
        if (message->Is(UM_SLIDER_MOVING) || message->Is(UM_SLIDER_MOVED))
        {
            const int band = BandOf(static_cast<int>(message->GetWParam()), kSliderBase);
            if (band >= 0)
                OnBandSlider(band);
            return true;
        }
        if (message->Is(UM_OUTPUT_ALL_BYPASS))
        {
            OnAllBypassMessage();
            return true;
        }
        if (message->Is(UM_OUTPUT_EQ_MODE))
        {
            OnEqModeMessage();
            return true;
        }
    }
    return QWidget::event(event);
}

void COutputDlg::OnCommand(int id)
{
    // Each band family ties an edit id base and a spin id base to the handler for that row. Bypass
    // buttons have one base, listed twice.
    struct Family
    {
        int editBase;
        int spinBase;
        void (COutputDlg::*handler)(int);
    };
    static constexpr Family kFamilies[] = {{kFreqEditBase, kFreqSpinBase, &COutputDlg::OnBandFreq},
                                           {kQEditBase, kQSpinBase, &COutputDlg::OnBandQ},
                                           {kGainEditBase, kGainSpinBase, &COutputDlg::OnBandGain},
                                           {kBypassButtonBase, kBypassButtonBase, &COutputDlg::OnBandBypass}};
    for (const Family& family : kFamilies)
    {
        // The families are tried in order, and the first whose edit or spin range holds the id
        // takes it. For example, kQSpinBase + 4 reaches OnBandQ(4).
        const int band = std::max(BandOf(id, family.editBase), BandOf(id, family.spinBase));
        if (band >= 0)
        {
            (this->*family.handler)(band);
            return;
        }
    }
    // A field and its spin share one handler, which reads the spin's position because the spin is
    // the field's buddy.
    switch (id)
    {
    case kAllBypassCheck:
        ToggleAllBypass();
        return;
    case kAllBypassButton:
        OnAllBypassButton();
        return;
    case kEqModeButton:
        ConvertEqMode();
        return;
    case kResetEqButton:
        ResetAllEq();
        return;
    case kHpFreqEdit:
    case kHpFreqSpin:
        OnHPFreqChanged();
        return;
    case kLpFreqEdit:
    case kLpFreqSpin:
        OnLPFreqChanged();
        return;
    case kThresholdEdit:
    case kThresholdSpin:
        OnThresholdChanged();
        return;
    case kAttackEdit:
    case kAttackSpin:
        OnAttackChanged();
        return;
    case kOutputGainEdit:
    case kOutputGainSpin:
        OnGainChanged();
        return;
    default:
        return;
    }
}

// Each list id reaches its handler, and any other id is ignored.
void COutputDlg::OnListSelected(int id)
{
    switch (id)
    {
    case kHpFamilyList:
        OnHPTypeChanged();
        return;
    case kHpSlopeList:
        OnHPSlopeChanged();
        return;
    case kLpFamilyList:
        OnLPTypeChanged();
        return;
    case kLpSlopeList:
        OnLPSlopeChanged();
        return;
    case kReleaseList:
        OnReleaseChanged();
        return;
    default:
        return;
    }
}

bool COutputDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses sent to widgets are examined. A true result from TranslateKey consumes the
    // key before the control sees it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
    {
        if (TranslateKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The keys of the focused control, before the control sees them; true consumes the key.
bool COutputDlg::TranslateKey(QWidget* focus, int key)
{
    // A fader id gives its band; any other control gives -1.
    const int id = ControlId(focus);
    const int slider = qobject_cast<CBitmapSlider*>(focus) != nullptr ? BandOf(id, kSliderBase) : -1;
    if (slider >= 0 && (key == Qt::Key_Left || key == Qt::Key_Right))
    {
        // Left and Right wrap around. Left on band 0 goes to band 30, and Right on band 30 goes to
        // band 0. The neighbour takes the focus through a posted message.
        const int next = key == Qt::Key_Left ? (slider + kBands - 1) % kBands : (slider + 1) % kBands;
        PostUserMessage(QPointer<QObject>(m_Sliders[Index(next)]), UM_SLIDER_TAKE_FOCUS, 0, 0);
        return true;
    }
    // Enter in a band field walks NextOnEnter until it finds an enabled control, and stops if it
    // comes back to its own id. The key is always consumed. In graphic mode, Enter on the last
    // gain field passes all 62 disabled frequency and Q fields and lands on the first gain field.
    if (IsEnter(key) && qobject_cast<QLineEdit*>(focus) != nullptr && NextOnEnter(id) != 0)
    {
        // Moving the focus commits what was typed. A disabled field (graphic mode) is passed over.
        for (int next = NextOnEnter(id); next != id && next != 0; next = NextOnEnter(next))
        {
            QWidget* target = Control(next);
            if (target != nullptr && target->isEnabled())
            {
                target->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
    // Returning here skips the commit below, and the key goes on unconsumed.
    if (key == Qt::Key_Tab && id == kGainEditBase + kBands - 1)
        return false; // the window above the panel moves the focus on
    // The panel takes the focus, so the field being edited loses it and commits. The key is then
    // passed on.
    if (IsEnter(key) || key == Qt::Key_Escape)
        setFocus(Qt::OtherFocusReason); // a field being edited commits; the key goes on
    return false;
}

// ---- Painting -------------------------------------------------------------------------------------

void COutputDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The background picture follows the language. Without a picture nothing is painted.
    const QImage background = ArtLibrary::Image(g_Language != 0 ? kBackgroundChinese : kBackgroundEnglish);
    if (background.isNull())
        return;
    painter.drawImage(0, 0, background);
    // Beyond the picture the panel continues in the colour of the picture's lower edge.
    const QColor edge = background.pixelColor(background.width() - 1, background.height() - 1);
    painter.fillRect(QRect(background.width(), 0, width() - background.width(), height()), edge);
    painter.fillRect(QRect(0, background.height(), background.width(), height() - background.height()), edge);
}

void COutputDlg::moveEvent(QMoveEvent* /*event*/)
{
    // A move or resize changes what the frame holds, so the set of visible controls is recomputed.
    ShowWhatTheFrameHolds();
}

void COutputDlg::resizeEvent(QResizeEvent* /*event*/)
{
    ShowWhatTheFrameHolds();
}

// ---- Links ----------------------------------------------------------------------------------------

CKTV_OutData* COutputDlg::Channel(int channel) const
{
    // Returns nullptr without data.
    return m_pData != nullptr ? m_pData->GetOutData(channel) : nullptr;
}

int COutputDlg::CurrentIndex() const
{
    // Returns -1 when no channel is current, and -1 is passed as is to CoupledTo and the other
    // link queries.
    return m_pCurrent != nullptr ? m_pCurrent->GetChannelIndex() : -1;
}

// ---- Bands ----------------------------------------------------------------------------------------

void COutputDlg::OnBandFreq(int band)
{
    if (m_pCurrent == nullptr)
        return;
    // The spin is compared with the clamped model value, so an out-of-range value that the user
    // left alone is not rewritten. Marking the band runs even when nothing changed.
    const int f = m_FreqSpins[Index(band)]->GetPos();
    CFilter* filter = m_pCurrent->GetBand(band);
    if (f != Shown(filter->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz))
    {
        const int old = filter->GetFreqHz();
        filter->SetFrequency(f, 1);
        // Coupled channels move by the same number of hertz. For example, moving from 1000 to 1250
        // gives a delta of 250, and a coupled band at 500 goes to 750.
        CopyBandFreqDelta(band, filter->GetFreqHz() - old);
    }
    FocusMarks(band, 0);
}

void COutputDlg::OnBandQ(int band)
{
    if (m_pCurrent == nullptr)
        return;
    const int q = m_QSpins[Index(band)]->GetPos();
    CFilter* filter = m_pCurrent->GetBand(band);
    if (q != Shown(filter->GetBandwidthStep(), 0, kLastQStep))
    {
        // Coupled bands take the same Q step, not a change in it.
        filter->SetBandwidthStep(q);
        CopyBandQ(band);
    }
    FocusMarks(band, 1);
}

void COutputDlg::OnBandGain(int band)
{
    if (m_pCurrent == nullptr)
        return;
    const int g = m_GainSpins[Index(band)]->GetPos();
    if (g != Shown(m_pCurrent->GetBand(band)->GetGainCode(), 0, kBandGainCodeMax))
    {
        // The field changed, so the fader follows before the model is written.
        m_Sliders[Index(band)]->SetValue(g);
        ApplyBandGain(band, g);
    }
    FocusMarks(band, 2);
}

void COutputDlg::OnBandSlider(int band)
{
    if (m_pCurrent == nullptr)
        return;
    const int g = m_Sliders[Index(band)]->GetValue();
    if (g != Shown(m_pCurrent->GetBand(band)->GetGainCode(), 0, kBandGainCodeMax))
    {
        // The fader changed, so the gain spin follows before the model is written.
        m_GainSpins[Index(band)]->SetPos(g);
        ApplyBandGain(band, g);
    }
    FocusMarks(band, 2);
}

// The gain code from the field or the fader: 200 (0 dB) bypasses the band, any other code makes
// it act; view-linked bands move by the same number of codes.
void COutputDlg::ApplyBandGain(int band, int gain)
{
    CFilter* filter = m_pCurrent->GetBand(band);
    // The delta is taken from the unclamped stored code. For example, 180 to 220 gives +40, so a
    // coupled band at 200 goes to 240, clamped to kBandGainCodeMax.
    const int old = filter->GetGainCode();
    filter->SetGainStep(gain);
    ShowBandBypass(filter->IsOff(), band);
    CopyBandGainDelta(band, gain - old);
    // A gain change can bypass the band, so the channel's all-bypass display is read again.
    RefreshAllBypassState();
}

void COutputDlg::OnBandBypass(int band)
{
    if (m_pCurrent == nullptr)
        return;
    const std::size_t k = Index(band);
    CFilter* filter = m_pCurrent->GetBand(band);
    // The button state decides the toggle: state 0 asks for bypass. IsOff is read back afterwards
    // instead of assuming the request took effect.
    filter->SetBypass(m_BypassButtons[k]->GetState() == 0 ? 1 : 0);
    const int off = filter->IsOff();
    if (off != 0)
    {
        ShowBandBypass(1, band);
    }
    else
    {
        m_GainSpins[k]->SetPos(Shown(filter->GetGainCode(), 0, kBandGainCodeMax));
        m_Sliders[k]->SetValue(filter->GetGainCode());
        m_BypassButtons[k]->SetState(0);
    }
    // Bypass goes to GroupLinkedTo, a different set of channels from the CoupledTo set used for
    // frequency, Q and gain.
    CopyBandBypass(band);
    RefreshAllBypassState();
    FocusMarks(band, 2);
}

void COutputDlg::UpdateBandFromGraph(int band)
{
    // Called after the model has already changed on the graph. The spin positions read before
    // updating give the deltas, so coupled channels move by what the drag changed. For example, a
    // spin at 1000 with the model now at 1100 gives a frequency delta of 100.
    if (m_pCurrent == nullptr || band < 0 || band >= kBands)
        return;
    const std::size_t k = Index(band);
    const CFilter* filter = m_pCurrent->GetBand(band);
    const int oldF = m_FreqSpins[k]->GetPos();
    const int f = Shown(filter->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz);
    const int q = Shown(filter->GetBandwidthStep(), 0, kLastQStep);
    const int g = Shown(filter->GetGainCode(), 0, kBandGainCodeMax);
    const int off = filter->IsOff();
    m_FreqSpins[k]->SetPos(f);
    m_QSpins[k]->SetPos(q);
    const int oldG = m_GainSpins[k]->GetPos();
    m_GainSpins[k]->SetPos(g);
    m_Sliders[k]->SetValue(g);
    ShowBandBypass(off, band);
    CopyGraphDeltas(band, g - oldG, f - oldF);
    RefreshAllBypassState();
    HighlightBandLabel(band, 1);
    // A graph drag always marks the gain field active.
    SetActiveEdit(band, 2, 1);
}

void COutputDlg::CopyBandFreqDelta(int band, int delta)
{
    for (int j : CoupledTo(CurrentIndex()))
    {
        CFilter* filter = Channel(j)->GetBand(band);
        // Each coupled band is clamped to the frequency range after the delta is added.
        filter->SetFrequency(std::clamp(filter->GetFreqHz() + delta, kLowestFrequencyHz, kHighestFrequencyHz),
                             1);
    }
}

void COutputDlg::CopyBandQ(int band)
{
    // Reads the Q step back from the current band, so coupled bands get what the current band
    // stores.
    const int q = m_pCurrent->GetBand(band)->GetBandwidthStep();
    for (int j : CoupledTo(CurrentIndex()))
        Channel(j)->GetBand(band)->SetBandwidthStep(q);
}

// A bypassed linked band counts as 0 dB (code 200): any change sets its gain, and so its bypass.
void COutputDlg::CopyBandGainDelta(int band, int delta)
{
    for (int j : CoupledTo(CurrentIndex()))
    {
        CFilter* filter = Channel(j)->GetBand(band);
        // For example, a coupled code of 10 with a delta of -30 gives -20, which is clamped to 0.
        filter->SetGainStep(std::clamp(filter->GetGainCode() + delta, 0, kBandGainCodeMax));
    }
}

void COutputDlg::CopyGraphDeltas(int band, int gainDelta, int freqDelta)
{
    // Frequency, Q and gain are applied together to every coupled band, then the whole graph is
    // redrawn.
    const int q = m_pCurrent->GetBand(band)->GetBandwidthStep();
    for (int j : CoupledTo(CurrentIndex()))
    {
        CFilter* filter = Channel(j)->GetBand(band);
        filter->SetFrequency(
            std::clamp(filter->GetFrequency() + freqDelta, kLowestFrequencyHz, kHighestFrequencyHz), 1);
        filter->SetBandwidthStep(q);
        filter->SetGainStep(std::clamp(filter->GetGainCode() + gainDelta, 0, kBandGainCodeMax));
    }
    RedrawGraph(-1);
}

void COutputDlg::CopyBandBypass(int band)
{
    // Every group-linked channel's band takes the current band's off value, whether it was on or
    // off before.
    const int off = m_pCurrent->GetBand(band)->IsOff();
    for (int j : GroupLinkedTo(CurrentIndex()))
        Channel(j)->GetBand(band)->SetBypass(off);
}

void COutputDlg::RefreshAllBypassState()
{
    // Needs m_pCurrent; each caller reaches here only after checking it.
    m_AllOff = m_pCurrent->IsEqBypassed();
    ShowAllBypassState(m_AllOff);
}

// ---- All bands --------------------------------------------------------------------------------------

void COutputDlg::OnAllBypassButton()
{
    // The panel's button, the posted message and the view all toggle in the same way.
    ToggleAllBypass();
}

void COutputDlg::OnAllBypassMessage()
{
    ToggleAllBypass();
}

void COutputDlg::OnViewAllBypass()
{
    ToggleAllBypass();
}

// The state shown to the user is the view's button 2388; the panel's check box and button follow.
void COutputDlg::ToggleAllBypass()
{
    if (m_pCurrent == nullptr)
        return;
    CBitButton* shown = m_pView != nullptr ? m_pView->AllBypassButton() : nullptr;
    // With the view's button present, the wanted state is the opposite of its check; otherwise it
    // is the opposite of m_AllOff. For example, a view check of 1 gives wanted 0, which turns the
    // bands on.
    const int wanted = (shown != nullptr ? shown->GetCheck() == 0 : m_AllOff == 0) ? 1 : 0;
    m_pCurrent->MuteAllBands(wanted);
    // This early return skips the band refresh, the resend to linked channels and the redraw.
    if (wanted == 0 && m_pCurrent->IsEqBypassed() != 0)
    {
        // Every filter stays off on its own: the channel stays all off.
        m_pCurrent->MuteAllBands(1);
        m_AllOff = 1;
        ShowAllBypassState(1);
        return;
    }
    // The state is read back from the channel rather than taken from wanted.
    m_AllOff = m_pCurrent->IsEqBypassed();
    for (int i = 0; i < kBands; ++i)
    {
        const CFilter* band = m_pCurrent->GetBand(i);
        // While the channel is not all off, the gain displays are refreshed from the model.
        // ShowBandBypass then overrides them for bands that are off.
        if (m_AllOff == 0)
        {
            m_GainSpins[Index(i)]->SetPos(Shown(band->GetGainCode(), 0, kBandGainCodeMax));
            m_Sliders[Index(i)]->SetValue(band->GetGainCode());
        }
        ShowBandBypass(band->IsOff(), i);
    }
    // Linked channels are resent before the displays update and the graph redraws.
    ResendLinkedBypass();
    ShowAllBypassState(m_AllOff);
    RedrawGraph(-1);
}

// The mute flags carry no change stamp: the group's channels are resent whole, muted around the
// block, in one locked batch. Without a device the view's operations queue nothing.
void COutputDlg::ResendLinkedBypass()
{
    // An empty group returns before the lock is taken and before any view call.
    const int cur = CurrentIndex();
    const std::vector<int> group = LinkGroupOf(cur);
    if (group.empty())
        return;
    // g_SendLock is held through the whole batch, from the first hook to the last.
    std::lock_guard lock(g_SendLock);
    if (m_pView != nullptr)
    {
        // The view's hook and group mute are opened here and closed in reverse order after the
        // loop.
        m_pView->GroupSendHook(1);
        m_pView->MuteLinkGroup(cur, 1);
    }
    for (int j : group)
    {
        // Every other member takes this channel's all-off state. Every member, the current one
        // included, gets MuteAroundSend.
        if (j != cur && Channel(j) != nullptr)
            Channel(j)->MuteAllBands(m_AllOff);
        if (m_pView != nullptr)
            m_pView->MuteAroundSend(j, 0);
    }
    if (m_pView != nullptr)
    {
        m_pView->MuteLinkGroup(cur, 0);
        m_pView->GroupSendHook(0);
    }
}

void COutputDlg::StampAllChannels()
{
    // Every channel that exists gets its basic stamp set, and missing indexes are skipped.
    for (int j = 0; j < kOutputChannels; ++j)
        if (CKTV_OutData* channel = Channel(j))
            channel->SetBasicStamp(1);
}

void COutputDlg::OnEqModeMessage()
{
    ConvertEqMode();
}

void COutputDlg::ConvertEqMode()
{
    if (m_pCurrent == nullptr)
        return;
    // The target mode is the opposite of the mode button's state, and the question names that
    // conversion. Cancelling changes nothing.
    const int mode = m_ModeButton->GetState() == 0 ? 1 : 0;
    const bool chinese = g_Language != 0;
    const QString question = mode == 1
                                 ? (chinese ? QStringLiteral("是否把参量均衡模式转换为图示均衡模式?")
                                            : QStringLiteral("Whether the PEQMode convert to GEQMode?"))
                                 : (chinese ? QStringLiteral("是否把图示均衡模式转换为参量均衡模式?")
                                            : QStringLiteral("Whether the GEQMode convert to PEQMode?"));
    if (ShowMessageBox(question, MessageBoxPort::OkCancel, MessageBoxPort::Warning, this) !=
        MessageBoxPort::IdOk)
        return;
    // The panel, both mode buttons and the field enablement change before the model. The view then
    // resets the group's EQ for the new mode.
    m_EqMode = mode;
    m_ModeButton->SetState(mode);
    if (m_pView != nullptr && m_pView->EqModeButton() != nullptr)
        m_pView->EqModeButton()->SetState(mode);
    EnableFreqQEdits(mode);
    m_pCurrent->SetEqMode(mode);
    if (m_pView != nullptr)
        m_pView->ResetGroupEqAfterModeChange();
    RedrawGraph(-1);
}

void COutputDlg::ResetAllEq()
{
    if (m_pCurrent == nullptr)
        return;
    // After confirmation the reset itself is left to the view. Without a view only the graph is
    // redrawn.
    const QString question = g_Language != 0 ? QStringLiteral("是否恢复所有EQ的初始值")
                                             : QStringLiteral("Whether the reset all EQ?");
    if (ShowMessageBox(question, MessageBoxPort::OkCancel, MessageBoxPort::Warning, this) !=
        MessageBoxPort::IdOk)
        return;
    if (m_pView != nullptr)
        m_pView->ResetGroupEq();
    RedrawGraph(-1);
}

// ---- Crossover --------------------------------------------------------------------------------------

void COutputDlg::OnHPTypeChanged()
{
    // Each list handler passes its own list and the member that remembers its selection.
    OnCrossoverList(CrossoverValue::kHighPassFamily, m_HpFamily, m_HpFamilySel);
}

void COutputDlg::OnHPSlopeChanged()
{
    OnCrossoverList(CrossoverValue::kHighPassSlope, m_HpSlope, m_HpSlopeSel);
}

void COutputDlg::OnLPTypeChanged()
{
    OnCrossoverList(CrossoverValue::kLowPassFamily, m_LpFamily, m_LpFamilySel);
}

void COutputDlg::OnLPSlopeChanged()
{
    OnCrossoverList(CrossoverValue::kLowPassSlope, m_LpSlope, m_LpSlopeSel);
}

// The list's entry is the code itself; the panel remembers the entry chosen last in each list.
void COutputDlg::OnCrossoverList(CrossoverValue value, const QComboBox* list, int& remembered)
{
    // The remembered selection updates even when nothing is applied. No selection (-1) or an
    // unchanged code writes nothing.
    remembered = list->currentIndex();
    const CFilter* filter = CurrentCrossover(value);
    if (filter == nullptr || remembered < 0 || remembered == (filter->*AccessOf(value).get)())
        return;
    ApplyCrossover(value, remembered);
}

// The high-pass stays at or below the low-pass field, and on CH6 at or below 100 Hz.
void COutputDlg::OnHPFreqChanged()
{
    const CFilter* hp = CurrentCrossover(CrossoverValue::kHighPassFrequency);
    if (hp == nullptr)
        return;
    // For example, on CH6 with the high-pass at 150 and the low-pass field at 80, f becomes
    // min(100, 80) = 80. On another channel with 500 against 300, f becomes 300.
    int f = m_HpFreqSpin->GetPos();
    const int lp = m_LpFreqSpin->GetPos();
    if (CurrentIndex() == kCh6 && f > kCh6HighPassLimit)
    {
        f = std::min(kCh6HighPassLimit, lp);
        m_HpFreqSpin->SetPos(f);
    }
    else if (f > lp)
    {
        f = lp;
        m_HpFreqSpin->SetPos(f);
    }
    // The clamped spin value is written only when it differs from the stored value as shown.
    if (f != Shown(hp->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz))
        ApplyCrossover(CrossoverValue::kHighPassFrequency, f);
}

void COutputDlg::OnLPFreqChanged()
{
    const CFilter* lpFilter = CurrentCrossover(CrossoverValue::kLowPassFrequency);
    if (lpFilter == nullptr)
        return;
    // Only the high-pass field bounds the low-pass. For example, 50 against a high-pass of 120
    // becomes 120. The CH6 limit plays no part here.
    const int hp = m_HpFreqSpin->GetPos();
    int f = m_LpFreqSpin->GetPos();
    if (f < hp)
    {
        f = hp;
        m_LpFreqSpin->SetPos(f);
    }
    if (f != Shown(lpFilter->GetFrequency(), kLowestFrequencyHz, kHighestFrequencyHz))
        ApplyCrossover(CrossoverValue::kLowPassFrequency, f);
}

CFilter* COutputDlg::CurrentCrossover(CrossoverValue value) const
{
    // Returns nullptr when no channel is current.
    return m_pCurrent != nullptr ? FilterOf(*m_pCurrent, value) : nullptr;
}

// The current channel takes the code, its linked channels follow, and the graph redraws the filter.
void COutputDlg::ApplyCrossover(CrossoverValue value, int code)
{
    (CurrentCrossover(value)->*AccessOf(value).set)(code, 1);
    // The copy runs after the write because it reads the code back from the current filter.
    CopyCrossoverToLinked(value);
    // Only the changed curve is redrawn: item 31 for the high-pass and 32 for the low-pass.
    RedrawGraph(AccessOf(value).highPass ? kHpGraphItem : kLpGraphItem);
}

// The channels that follow take the value itself, not the change: the panel edits one value for
// them all, whatever each held before.
void COutputDlg::CopyCrossoverToLinked(CrossoverValue value)
{
    const CFilter* source = CurrentCrossover(value);
    if (source == nullptr)
        return;
    const CrossoverAccess access = AccessOf(value);
    // The code is read back from the source, so linked channels get what the current channel
    // stores.
    const int code = (source->*access.get)();
    // CrossoverCopyTargets chooses the channels for each crossover value separately.
    for (int j : CrossoverCopyTargets(value, CurrentIndex()))
        (FilterOf(*Channel(j), value)->*access.set)(code, 1);
}

void COutputDlg::CopyHPFreqToLinked()
{
    CopyCrossoverToLinked(CrossoverValue::kHighPassFrequency);
}

void COutputDlg::CopyLPFreqToLinked()
{
    CopyCrossoverToLinked(CrossoverValue::kLowPassFrequency);
}

// ---- Limiter and output gain ----------------------------------------------------------------------

void COutputDlg::OnThresholdChanged()
{
    if (m_pCurrent == nullptr)
        return;
    // The threshold spin is compared with the stored word as ShownWord shows it, so an unchanged
    // out-of-range value is not rewritten.
    const int v = m_ThresholdSpin->GetPos();
    if (v != ShownWord(m_pCurrent->GetLimiterThreshold(), 0, kLimiterThresholdMax))
        m_pCurrent->SetLimiterThreshold(v);
}

void COutputDlg::OnAttackChanged()
{
    if (m_pCurrent == nullptr)
        return;
    const int v = m_AttackSpin->GetPos();
    if (v != Shown(m_pCurrent->GetLimiterAttack(), 0, kLimiterAttackMax))
        m_pCurrent->SetLimiterAttack(v);
}

void COutputDlg::OnReleaseChanged()
{
    if (m_pCurrent == nullptr)
        return;
    const int v = m_Release->currentIndex();
    // Only an index inside the release codes that differs from the stored code is written.
    if (v >= 0 && v < kLimiterReleaseCodes && v != m_pCurrent->GetLimiterRelease())
        m_pCurrent->SetLimiterRelease(v);
}

void COutputDlg::OnGainChanged()
{
    if (m_pCurrent == nullptr)
        return;
    const int v = m_OutputGainSpin->GetPos();
    // An unchanged gain returns before the graph redraw. A changed gain redraws the whole graph.
    if (v == ShownWord(m_pCurrent->GetGain(), 0, kChannelGainMax))
        return;
    m_pCurrent->SetGain(v);
    RedrawGraph(-1);
}

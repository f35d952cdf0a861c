/*
 * Edits each output channel's delay either directly or, in distance mode, as a speaker distance
 * from which every delay is derived as the farthest distance minus its own. Each row has a slider
 * and three unit columns (ms, cm, inch) that share one step value held in hidden spins. Every
 * change is written straight into the channel model and UM_DELAY_CHANGED is posted to the view. A
 * link grid in the shared DelayLinkMatrix groups channels, and in delay mode a change is added to
 * every other member of the group. A car picture shows an icon for each channel's speaker code,
 * lights the icon of the channel last changed and marks the labels of the channel whose icon is
 * clicked.
 */
#include "DelayDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MessageBoxPort.h"
#include "NumEdit.h"
#include "NumEditMode.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "PostUserMessage.h"
#include "ProgramFont.h"
#include "ScreenPlacement.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "ViewServices.h"
#include "art/DelayLayout.h"

#include <algorithm>

namespace
{

// Every position here goes through these DelayLayout base units rather than the dialog's own.
constexpr DialogUnits::BaseUnits kUnits{DelayLayout::kUnitsX, DelayLayout::kUnitsY};

const QColor kLabelColour(239, 239, 239);
const QColor kMarkedLabelColour(255, 182, 24);

constexpr int kFieldFontHeight = 14;
constexpr int kLabelFontSize = 20;
constexpr int kFieldTextLimit = 10;
// The window opens this far left of the channel-select button.
constexpr int kPlacementLeft = 80;

// Pictures of the close, link and clear-row buttons and of the sliders.
constexpr int kCloseNormal = 739;
constexpr int kCloseHot = 738;
constexpr int kLinkUnchecked = 700;
constexpr int kLinkChecked = 725;
constexpr int kLinkCheckedHot = 712;
constexpr int kClearUnchecked = 850;
constexpr int kClearChecked = 851;
constexpr int kClearCheckedHot = 849;
constexpr int kTrack = 852;
constexpr int kTrackActive = 853;
constexpr int kThumb = 740;
constexpr int kThumbActive = 743;

// The mode buttons' pictures, grey and orange, English and Chinese.
struct ModePictures
{
    int englishGrey, englishOrange, chineseGrey, chineseOrange;
};
constexpr ModePictures kDelayModePictures{939, 941, 938, 940};
constexpr ModePictures kDistanceModePictures{943, 946, 942, 944};
constexpr ModePictures kClearAllPictures{950, 952, 949, 951};

// The pictures of the car picture's icons 3100 to 3117, dark and lit.
struct SpeakerPictures
{
    int normal, lit;
};
constexpr std::array<SpeakerPictures, CDelayDlg::kSpeakerButtons> kSpeakerPictures{{
    {835, 836},
    {833, 834},
    {837, 838}, // front left: tweeter, midrange, woofer
    {841, 842},
    {839, 840},
    {843, 844}, // front right
    {835, 836},
    {833, 834},
    {837, 838}, // rear left
    {841, 842},
    {839, 840},
    {843, 844}, // rear right
    {856, 857},
    {854, 855},
    {858, 859}, // centre: middle, right, left
    {845, 846},
    {845, 846},
    {845, 846}, // subwoofers: left, right, middle
}};

// These arrays are indexed by unit column u in the same order as row.fields and row.spins: the
// field's display mode, then the id bases of the field and the spin.
constexpr std::array<int, 3> kFieldModes{NUMMODE_DELAY_MS, NUMMODE_DELAY_CM, NUMMODE_DELAY_INCH};
constexpr std::array<int, 3> kFieldIds{CDelayDlg::kMsFieldId, CDelayDlg::kCmFieldId, CDelayDlg::kInchFieldId};
constexpr std::array<int, 3> kSpinIds{CDelayDlg::kMsSpinId, CDelayDlg::kCmSpinId, CDelayDlg::kInchSpinId};

int ClampDelay(int steps)
{
    // Keeps a step count within 0..kLongestDelaySteps; for example -3 becomes 0.
    return std::clamp(steps, 0, kLongestDelaySteps);
}

// The channel's words are 16-bit; the window reads them signed.
int Signed16(int word)
{
    // 0xFFFF reads as -1 and 0x7FFF as 32767, so a word above 0x7FFF counts as negative in the
    // delta and distance sums below.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word));
}

} // namespace

CDelayDlg::CDelayDlg(QWidget* parent)
    : CModelessSkinDlg(kEnglishBackground, kChineseBackground, UM_DELAY_WINDOW_CLOSED, parent)
{
    SetKeyRule(KeyRule::FocusThenKeep);
}

// Creates the window on the heap, ties it to the view and its model, builds it and shows it below
// the first channel-select button; nothing here deletes it.
CDelayDlg* CDelayDlg::OpenFor(CViewServices* view)
{
    auto* dialog = new CDelayDlg;
    dialog->SetView(view);
    dialog->m_pData = view->GetModel();
    dialog->Create(view);
    dialog->setGeometry(dialog->PlaceBelow(view->Control(CViewServices::kSelectFirst)));
    dialog->show();
    return dialog;
}

QRect CDelayDlg::PlaceBelow(const QWidget* channelButton) const
{
    const QSize size(GetWidth(), GetHeight());
    if (channelButton == nullptr)
        return ScreenPlacement::OnScreenOf(QRect(QPoint(0, 0), size), nullptr);
    const QPoint topLeft = channelButton->mapToGlobal(QPoint(0, 0));
    // For example, a button at screen point (500, 120) with height 24 asks for a top-left of (420,
    // 144), which ScreenPlacement then keeps on a screen.
    const QRect wanted(QPoint(topLeft.x() - kPlacementLeft, topLeft.y() + channelButton->height()), size);
    return ScreenPlacement::OnScreenOf(wanted, channelButton);
}

// ---- Set-up -------------------------------------------------------------------------------------

void CDelayDlg::CreateControls()
{
    using namespace DelayLayout;
    const QFont fieldFont = ProgramFont::Arial(kFieldFontHeight);
    // Each control id is its base plus the row, so the handlers recover the channel by subtracting
    // the base.
    for (int r = 0; r < kChannels; ++r)
    {
        const DelayLayout::Row& place = kRows[static_cast<std::size_t>(r)];
        Row& row = m_Rows[static_cast<std::size_t>(r)];

        row.label = new CFontStatic(this);
        SetControlId(row.label, kLabelId + r);
        row.label->setGeometry(
            DialogUnits::Rect(place.label.x, place.label.y, kLabelWidth, kLabelHeight, kUnits));
        row.label->SetText(QStringLiteral("CH%1").arg(r + 1));

        row.slider = new CBitmapSlider(this);
        SetControlId(row.slider, kSliderId + r);
        row.slider->move(DialogUnits::Point(place.slider.x, place.slider.y, kUnits));

        // The hidden spin holds the column's step value and its field shows it. An edit in either
        // one reaches OnUnitFieldChanged with the row and the column.
        for (int u = 0; u < 3; ++u)
        {
            const Place& at = place.fields[static_cast<std::size_t>(u)];
            auto* field = new CNumEdit(this);
            SetControlId(field, kFieldIds[static_cast<std::size_t>(u)] + r);
            field->setGeometry(DialogUnits::Rect(at.x, at.y, kFieldWidth, kFieldHeight, kUnits));
            field->setAlignment(Qt::AlignCenter);
            field->setFont(fieldFont);
            auto* spin = new CNumSpin(this);
            SetControlId(spin, kSpinIds[static_cast<std::size_t>(u)] + r);
            spin->hide();
            row.fields[static_cast<std::size_t>(u)] = field;
            row.spins[static_cast<std::size_t>(u)] = spin;
            connect(field, &CNumEdit::Command, this, [this, r, u] { OnUnitFieldChanged(r, u); });
            connect(spin, &CNumSpin::Command, this, [this, r, u] { OnUnitFieldChanged(r, u); });
        }

        for (int c = 0; c < kLinkColumns; ++c)
        {
            // Link ids run row by row: for example, cell (2, 1) gets kLinkButtonId +
            // 2*kLinkColumns + 1, which OnLinkButton splits back with / and %.
            const int id = kLinkButtonId + kLinkColumns * r + c;
            auto* link = new CBitButton(id, this);
            link->move(DialogUnits::Point(place.link.x + kLinkPitch * c, place.link.y, kUnits));
            // Columns from kShownLinkColumns on still exist, hidden and disabled, so the ids and
            // the matrix keep all kLinkColumns columns.
            if (c >= kShownLinkColumns)
            {
                link->hide();
                link->setEnabled(false);
            }
            connect(link, &QAbstractButton::clicked, this, [this, id] { OnLinkButton(id); });
            row.links[static_cast<std::size_t>(c)] = link;
        }

        row.clear = new CBitButton(kClearRowIds[static_cast<std::size_t>(r)], this);
        row.clear->move(DialogUnits::Point(place.clear.x, place.clear.y, kUnits));
        connect(row.clear, &QAbstractButton::clicked, this, [this, r] { ClearLinkRow(r); });
    }

    // Every car-picture place gets an icon here; ShowSpeakerButtons decides later which ones are
    // visible.
    for (int b = 0; b < kSpeakerButtons; ++b)
    {
        const int id = kFirstSpeakerId + b;
        auto* icon = new CBtnPng(id, this);
        const Place& at = kSpeakers[static_cast<std::size_t>(b)];
        icon->move(DialogUnits::Point(at.x, at.y, kUnits));
        connect(icon, &QAbstractButton::clicked, this, [this, id] { OnSpeakerButton(id); });
        m_SpeakerButtons[static_cast<std::size_t>(b)] = icon;
    }

    m_CloseButton = new CBitButton(kCloseId, this);
    m_CloseButton->move(DialogUnits::Point(kCloseButton.x, kCloseButton.y, kUnits));
    connect(m_CloseButton, &QAbstractButton::clicked, this, &CDelayDlg::OnCloseButton);

    // kModeButtons holds the delay, clear-all and distance places in that order.
    const auto modeButton = [this](int id, const Place& at)
    {
        auto* button = new CBitButton(id, this);
        button->move(DialogUnits::Point(at.x, at.y, kUnits));
        return button;
    };
    m_DelayModeButton = modeButton(kDelayModeId, kModeButtons[0]);
    m_ClearAllButton = modeButton(kClearAllId, kModeButtons[1]);
    m_DistanceModeButton = modeButton(kDistanceModeId, kModeButtons[2]);
    connect(m_DelayModeButton, &QAbstractButton::clicked, this, &CDelayDlg::OnDelayMode);
    connect(m_DistanceModeButton, &QAbstractButton::clicked, this, &CDelayDlg::OnDistanceMode);
    connect(m_ClearAllButton, &QAbstractButton::clicked, this, &CDelayDlg::OnResetAll);
}

bool CDelayDlg::OnInitDialog()
{
    SetDragBand(QRect(0, 0, width(), kDragStripHeight));
    InitControls();
    ShowSpeakerButtons();

    CKTV_OutData* first = Channel(0);
    // The mode is stored only on channel 0's data; with no channel 0 the window opens in delay
    // mode.
    m_bDistanceMode = first != nullptr && first->GetDistanceMode() == 1 ? 1 : 0;
    SetModeChecks();
    for (int i = 0; i < kChannels; ++i)
        EnableUnitColumns(i);

    for (int i = 0; i < kChannels; ++i)
    {
        const Row& row = m_Rows[static_cast<std::size_t>(i)];
        const CKTV_OutData* out = Channel(i);
        if (out == nullptr)
            continue;
        row.spins[kMs]->SetPos(out->GetDelay());
        // The millisecond spin always holds the delay, while the slider shows distance or delay by
        // mode. The length spins copy the slider's position, so they follow the mode too.
        row.slider->SetPos(m_bDistanceMode ? out->GetDistance() : out->GetDelay());
        row.spins[kCm]->SetPos(row.slider->GetPos());
        row.spins[kInch]->SetPos(row.slider->GetPos());
    }
    // The window opens with the focus in CH1's first editable field: a slider taking the focus
    // would report a move, and in distance mode that recomputes every delay.
    m_Rows[0].fields[m_bDistanceMode ? kCm : kMs]->setFocus(Qt::OtherFocusReason);
    return true;
}

void CDelayDlg::InitControls()
{
    m_CloseButton->SetBitmaps(kCloseNormal, kCloseHot, kCloseHot, kCloseNormal, kCloseHot, kCloseHot);
    for (Row& row : m_Rows)
    {
        for (int c = 0; c < kLinkColumns; ++c)
        {
            CBitButton* link = row.links[static_cast<std::size_t>(c)];
            // Each link column has its own pictures: the base id plus the column number, for the
            // unchecked, checked and checked-hot states.
            link->SetBitmaps(kLinkUnchecked + c, kLinkUnchecked + c, kLinkUnchecked + c, kLinkChecked + c,
                             kLinkCheckedHot + c, kLinkCheckedHot + c);
            link->SetCheck(0);
        }
        row.clear->SetBitmaps(kClearUnchecked, kClearUnchecked, kClearUnchecked, kClearChecked,
                              kClearCheckedHot, kClearCheckedHot);
        row.clear->SetCheck(0);
    }
    for (Row& row : m_Rows)
    {
        CBitmapSlider* slider = row.slider;
        slider->SetInverted(true);
        slider->SetVertical(false);
        slider->SetBitmapChannel(kTrack, kTrackActive, false, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetBitmapThumb(kThumb, kThumbActive, true, CBitmapSlider::kColourFromPixel, 0, 0);
        // The sliders span the same 0..kLongestDelaySteps as the spins and ClampDelay.
        slider->SetRange(0, kLongestDelaySteps, false);
        slider->SetMargin(0, 2, 1, 0);
        slider->SetReverseArrowKeys(true);
    }
    for (Row& row : m_Rows)
    {
        for (std::size_t u = 0; u < 3; ++u)
        {
            row.spins[u]->SetBuddy(row.fields[u]);
            row.spins[u]->SetRange32(0, kLongestDelaySteps);
            // The three fields share scale and offset; only the mode taken from kFieldModes
            // differs between them.
            row.fields[u]->SetScale(1.0);
            row.fields[u]->SetOffset(60.0);
            row.fields[u]->SetMode(kFieldModes[u], QString());
            row.fields[u]->setMaxLength(kFieldTextLimit);
        }
    }
    for (Row& row : m_Rows)
    {
        row.label->SetFontSize(kLabelFontSize);
        row.label->SetTextColor(kLabelColour);
    }
    for (std::size_t b = 0; b < m_SpeakerButtons.size(); ++b)
    {
        const SpeakerPictures& pictures = kSpeakerPictures[b];
        m_SpeakerButtons[b]->LoadPngs(pictures.normal, pictures.lit, pictures.lit);
        m_SpeakerButtons[b]->LoadCheckedPngs(pictures.lit, pictures.lit, pictures.lit);
    }
    // The mode pictures are Chinese only when g_Language is exactly 1.
    const bool chinese = g_Language == 1;
    const auto setModePictures = [chinese](CBitButton* button, const ModePictures& p)
    {
        const int grey = chinese ? p.chineseGrey : p.englishGrey;
        const int orange = chinese ? p.chineseOrange : p.englishOrange;
        button->SetBitmaps(grey, orange, orange, orange, orange, orange);
    };
    setModePictures(m_DelayModeButton, kDelayModePictures);
    setModePictures(m_DistanceModeButton, kDistanceModePictures);
    setModePictures(m_ClearAllButton, kClearAllPictures);
}

void CDelayDlg::SetModeChecks()
{
    // Exactly one of the two mode buttons is checked, following m_bDistanceMode.
    m_DelayModeButton->SetCheck(m_bDistanceMode ? 0 : 1);
    m_DistanceModeButton->SetCheck(m_bDistanceMode ? 1 : 0);
}

// ---- Refresh ------------------------------------------------------------------------------------

void CDelayDlg::RefreshRows()
{
    // Runs after a mode switch: it enables the columns that the mode edits and reloads every row
    // from the model.
    for (int i = 0; i < kChannels; ++i)
    {
        EnableUnitColumns(i);
        RefreshRow(i);
    }
}

// Delay mode edits the milliseconds; distance mode edits the lengths, and the milliseconds show
// the delay derived from them.
void CDelayDlg::EnableUnitColumns(int channel)
{
    const Row& row = m_Rows[static_cast<std::size_t>(channel)];
    const bool distance = m_bDistanceMode == 1;
    row.fields[kMs]->setEnabled(!distance);
    row.spins[kMs]->setEnabled(!distance);
    for (const int u : {kCm, kInch})
    {
        row.fields[static_cast<std::size_t>(u)]->setEnabled(distance);
        row.spins[static_cast<std::size_t>(u)]->setEnabled(distance);
    }
}

void CDelayDlg::RefreshRow(int channel)
{
    const CKTV_OutData* out = Channel(channel);
    if (out == nullptr)
        return;
    const Row& row = m_Rows[static_cast<std::size_t>(channel)];
    row.spins[kMs]->SetPos(out->GetDelay());
    // Unlike OnInitDialog, the length spins here take the model value itself rather than the
    // slider's position.
    const int shown = m_bDistanceMode ? out->GetDistance() : out->GetDelay();
    row.slider->SetPos(shown);
    row.spins[kCm]->SetPos(shown);
    row.spins[kInch]->SetPos(shown);
}

// ---- Delay changes ------------------------------------------------------------------------------

void CDelayDlg::OnUnitFieldChanged(int channel, int unit)
{
    CKTV_OutData* out = Channel(channel);
    // A missing channel or a column outside ms..inch is ignored.
    if (out == nullptr || unit < kMs || unit > kInch)
        return;
    Row& row = m_Rows[static_cast<std::size_t>(channel)];
    CNumSpin* source = row.spins[static_cast<std::size_t>(unit)];
    if (m_bDistanceMode)
    {
        // The millisecond column shows the derived delay and is not edited in this mode.
        if (unit == kMs)
            return;
        row.slider->SetPos(source->GetPos());
        OnDistanceEdit(channel, source);
        return;
    }
    // The old delay is read signed, and the new value is read back from the slider after it takes
    // the edit. The other two columns, the model and the linked channels all get the slider's
    // value, while the edited spin keeps what was typed. For example, an old delay of 10 edited to
    // 25 passes a delta of 15 to the group.
    const int old = Signed16(out->GetDelay());
    row.slider->SetPos(source->GetPos());
    const int now = row.slider->GetPos();
    for (std::size_t u = 0; u < 3; ++u)
        if (static_cast<int>(u) != unit)
            row.spins[u]->SetPos(now);
    out->SetDelay(now);
    PostDelayChanged();
    ApplyLinkedDelta(channel, now - old);
}

// A slider id outside the rows is ignored. In distance mode the slider sets the distance and every
// delay is recomputed; in delay mode it sets the delay and moves the linked channels. The result
// is 1 in every case.
int CDelayDlg::OnSliderMoving(int sliderId)
{
    const int i = sliderId - kSliderId;
    if (i < 0 || i >= kChannels)
        return 1;
    if (m_bDistanceMode)
        DistancesToDelays(i);
    else
        ApplySliderDelay(i);
    return 1;
}

int CDelayDlg::OnSliderMoved(int sliderId)
{
    // A finished drag does the same work as a move.
    return OnSliderMoving(sliderId);
}

void CDelayDlg::ApplySliderDelay(int channel)
{
    CKTV_OutData* out = Channel(channel);
    if (out == nullptr)
        return;
    Row& row = m_Rows[static_cast<std::size_t>(channel)];
    const int old = Signed16(out->GetDelay());
    const int now = row.slider->GetPos();
    // All three spins, the milliseconds included, take the slider's value.
    for (CNumSpin* spin : row.spins)
        spin->SetPos(now);
    out->SetDelay(now);
    // Here the linked channels move before the change is posted, whereas OnUnitFieldChanged posts
    // first.
    ApplyLinkedDelta(channel, now - old);
    PostDelayChanged();
}

void CDelayDlg::ApplyLinkedDelta(int channel, int delta)
{
    if (channel < 0 || channel >= kChannels)
        return;
    int group = -1;
    // The group is the row's highest lit column. OnLinkButton keeps at most one cell lit per row,
    // so that is the only one, and a row with none moves only itself.
    for (int c = kLinkColumns - 1; c >= 0 && group < 0; --c)
        if (DelayLinkMatrix[channel][c] == 1)
            group = c;
    // Linked channels move only in delay mode; in distance mode this call only redraws the car
    // picture.
    if (group >= 0 && m_bDistanceMode == 0)
    {
        for (int i = 0; i < kChannels; ++i)
        {
            CKTV_OutData* out = Channel(i);
            if (i == channel || DelayLinkMatrix[i][group] != 1 || out == nullptr)
                continue;
            // Each member is clamped on its own and still gets the whole delta.
            const int v = ClampDelay(Signed16(out->GetDelay()) + delta);
            // For example, with channels 0 and 2 lit in column 1, channel 0 going from 10 to 25
            // moves channel 2 from 5 to 20. From kLongestDelaySteps - 3 it would stop at
            // kLongestDelaySteps.
            Row& row = m_Rows[static_cast<std::size_t>(i)];
            row.slider->SetPos(v);
            for (CNumSpin* spin : row.spins)
                spin->SetPos(v);
            out->SetDelay(row.slider->GetPos());
        }
    }
    // Every icon is cleared and only the changed channel's icon is lit, not those of its linked
    // channels.
    RedrawSpeakerButtons();
    RedrawChannelSpeaker(channel);
}

// ---- Distance mode ------------------------------------------------------------------------------

void CDelayDlg::ApplyDistances()
{
    // A missing channel counts as distance 0, and a negative word is clamped to 0.
    std::array<int, kChannels> distance{};
    int farthest = 0;
    for (int i = 0; i < kChannels; ++i)
    {
        const CKTV_OutData* out = Channel(i);
        distance[static_cast<std::size_t>(i)] = out != nullptr ? ClampDelay(Signed16(out->GetDistance())) : 0;
        farthest = std::max(farthest, distance[static_cast<std::size_t>(i)]);
    }
    // The farthest speaker gets no delay, every nearer one the difference of travel times.
    for (int i = 0; i < kChannels; ++i)
    {
        CKTV_OutData* out = Channel(i);
        if (out == nullptr)
            continue;
        // For example, distances 30, 10 and 0 give a farthest distance of 30 and delays of 0, 20
        // and 30. The model is written only when a value differs, but the millisecond spin is set
        // each time.
        const int delay = farthest - distance[static_cast<std::size_t>(i)];
        if (delay != out->GetDelay())
            out->SetDelay(delay);
        m_Rows[static_cast<std::size_t>(i)].spins[kMs]->SetPos(delay);
    }
}

void CDelayDlg::DistancesToDelays(int channel)
{
    CKTV_OutData* out = Channel(channel);
    if (out == nullptr)
        return;
    Row& row = m_Rows[static_cast<std::size_t>(channel)];
    // The slider's position becomes the distance before every delay is recomputed; the length
    // spins then show the stored distance, clamped.
    out->SetDistance(row.slider->GetPos());
    ApplyDistances();
    const int d = ClampDelay(Signed16(out->GetDistance()));
    row.spins[kCm]->SetPos(d);
    row.spins[kInch]->SetPos(d);
    RedrawSpeakerButtons();
    RedrawChannelSpeaker(channel);
    PostDelayChanged();
}

void CDelayDlg::OnDistanceEdit(int channel, CNumSpin* source)
{
    CKTV_OutData* out = Channel(channel);
    if (out == nullptr || source == nullptr)
        return;
    Row& row = m_Rows[static_cast<std::size_t>(channel)];
    // The edited value is clamped before it reaches the model and the slider. The other length
    // column is synced, while the edited one keeps what was typed.
    const int v = ClampDelay(source->GetPos());
    out->SetDistance(v);
    row.slider->SetPos(v);
    ApplyDistances();
    CNumSpin* other = source == row.spins[kCm] ? row.spins[kInch] : row.spins[kCm];
    other->SetPos(v);
    RedrawSpeakerButtons();
    RedrawChannelSpeaker(channel);
    PostDelayChanged();
}

// Switching mode only stores the mode on channel 0 and refreshes the rows; no delay is recomputed
// and nothing is posted until the next edit.
void CDelayDlg::OnDistanceMode()
{
    m_DistanceModeButton->SetCheck(1);
    m_DelayModeButton->SetCheck(0);
    m_bDistanceMode = 1;
    if (CKTV_OutData* first = Channel(0))
        first->SetDistanceMode(1);
    RefreshRows();
}

// Works the same way as OnDistanceMode, in the other direction.
void CDelayDlg::OnDelayMode()
{
    m_DelayModeButton->SetCheck(1);
    m_DistanceModeButton->SetCheck(0);
    m_bDistanceMode = 0;
    if (CKTV_OutData* first = Channel(0))
        first->SetDistanceMode(0);
    RefreshRows();
}

void CDelayDlg::OnResetAll()
{
    const QString text = g_Language == 1 ? QStringLiteral("是否清空所有的延时数据")
                                         : QStringLiteral("Whether to reset all delay data");
    // Any answer but OK leaves every value as it was.
    if (ShowMessageBox(text, MessageBoxPort::OkCancel, MessageBoxPort::NoIcon, this) != MessageBoxPort::IdOk)
        return;
    for (int i = 0; i < kChannels; ++i)
    {
        CKTV_OutData* out = Channel(i);
        if (out == nullptr)
            continue;
        Row& row = m_Rows[static_cast<std::size_t>(i)];
        // Every channel's distance and delay become 0. The link grid and the mode stay, and one
        // change is posted for all channels.
        row.slider->SetPos(0);
        for (CNumSpin* spin : row.spins)
            spin->SetPos(row.slider->GetPos());
        out->SetDistance(0);
        out->SetDelay(0);
    }
    PostDelayChanged();
}

// ---- Link grid ----------------------------------------------------------------------------------

void CDelayDlg::OnLinkButton(int buttonId)
{
    const int n = buttonId - kLinkButtonId;
    if (n < 0 || n >= kLinkRows * kLinkColumns)
        return;
    const int r = n / kLinkColumns;
    const int c = n % kLinkColumns;
    // A click clears the whole row and lights the clicked cell, unless that cell was lit, which
    // leaves the row empty. For example, a row lit in column 0 and clicked in column 2 ends up lit
    // in column 2 only.
    const std::uint8_t lit = DelayLinkMatrix[r][c] == 1 ? 0 : 1;
    for (int k = 0; k < kLinkColumns; ++k)
        DelayLinkMatrix[r][k] = 0;
    DelayLinkMatrix[r][c] = lit;
    RedrawLinkRow(r);
}

void CDelayDlg::ClearLinkRow(int row)
{
    if (row < 0 || row >= kLinkRows)
        return;
    for (int c = 0; c < kLinkColumns; ++c)
        DelayLinkMatrix[row][c] = 0;
    RedrawLinkRow(row);
}

void CDelayDlg::RedrawLinkRow(int row)
{
    // Only rows below kChannels have buttons, so only those are drawn.
    if (row < 0 || row >= kChannels)
        return;
    for (int c = 0; c < kLinkColumns; ++c)
        m_Rows[static_cast<std::size_t>(row)].links[static_cast<std::size_t>(c)]->SetCheck(
            DelayLinkMatrix[row][c]);
}

std::uint8_t CDelayDlg::LinkCell(int row, int column) const
{
    // A cell outside the matrix reads as 0.
    if (row < 0 || row >= kLinkRows || column < 0 || column >= kLinkColumns)
        return 0;
    return DelayLinkMatrix[row][column];
}

// ---- Car picture --------------------------------------------------------------------------------

int CDelayDlg::SpeakerButtonForCode(int code)
{
    // Code 24, the mono subwoofer, takes the middle subwoofer icon, which shows a subwoofer; no
    // other code selects that icon.
    static constexpr std::array<int, kSpeakerCodeCount> kButtonOfCode{
        0,    3100, 3101, 3102, 3100, 3102, 3102, 3103, 3104, 3105, 3103, 3105, 3105,
        3106, 3108, 3108, 3109, 3111, 3111, 3112, 3114, 3113, 3115, 3116, 3117,
    };
    // A code outside the table gives 0. Several codes share one icon; for example, codes 1 and 4
    // both give 3100.
    if (code < 0 || code >= kSpeakerCodeCount)
        return 0;
    return kButtonOfCode[static_cast<std::size_t>(code)];
}

int CDelayDlg::SpeakerCode(int channel) const
{
    // The speaker codes sit in the shared system block, one per channel from kSysSpeakerCodes on;
    // the channel is not range-checked here.
    return g_SystemBlock[kSysSpeakerCodes + channel];
}

CBtnPng* CDelayDlg::SpeakerButton(int buttonId) const
{
    const int b = buttonId - kFirstSpeakerId;
    if (b < 0 || b >= kSpeakerButtons)
        return nullptr;
    return m_SpeakerButtons[static_cast<std::size_t>(b)];
}

void CDelayDlg::ShowSpeakerButtons()
{
    // All icons are hidden first, then each channel's icon is shown; a code with no icon shows
    // nothing.
    for (CBtnPng* icon : m_SpeakerButtons)
        icon->ShowWindow(false);
    for (int i = 0; i < kChannels; ++i)
        if (CBtnPng* icon = SpeakerButton(SpeakerButtonForCode(SpeakerCode(i))))
            icon->ShowWindow(true);
}

void CDelayDlg::RedrawSpeakerButtons()
{
    // This only unchecks the icons; which ones are visible stays the same.
    for (CBtnPng* icon : m_SpeakerButtons)
        icon->SetCheck(0);
}

void CDelayDlg::RedrawChannelSpeaker(int channel)
{
    if (channel < 0 || channel >= kChannels)
        return;
    if (CBtnPng* icon = SpeakerButton(SpeakerButtonForCode(SpeakerCode(channel))))
        icon->SetCheck(1);
}

void CDelayDlg::HighlightChannelLabels(int code)
{
    // The last position carrying the code is marked; if no position carries it, the labels keep
    // their colours.
    int marked = -1;
    for (int i = 0; i < kSpeakerPositions; ++i)
        if (SpeakerCode(i) == code)
            marked = i;
    if (marked < 0)
        return;
    // Only the rows of the device's six channels have labels; a code that only a further
    // position carries marks none of them.
    for (int i = 0; i < kChannels; ++i)
        m_Rows[static_cast<std::size_t>(i)].label->SetTextColor(i == marked ? kMarkedLabelColour
                                                                            : kLabelColour);
}

void CDelayDlg::OnSpeakerButton(int buttonId)
{
    CBtnPng* icon = SpeakerButton(buttonId);
    if (icon == nullptr)
        return;
    RedrawSpeakerButtons();
    // With several codes on one icon, the last code that some channel carries wins the mark.
    for (int code = 1; code < kSpeakerCodeCount; ++code)
        if (SpeakerButtonForCode(code) == buttonId)
            HighlightChannelLabels(code);
    icon->SetCheck(1);
}

// ---- Window -------------------------------------------------------------------------------------

void CDelayDlg::PostDelayChanged()
{
    // The notice goes to the view with both parameters 0.
    PostUserMessage(QPointer<QObject>(m_pView.data()), UM_DELAY_CHANGED, 0, 0);
}

CKTV_OutData* CDelayDlg::Channel(int channel) const
{
    // Every caller checks for null, so a missing model or channel turns its handler into a no-op.
    if (m_pData == nullptr || channel < 0 || channel >= kChannels)
        return nullptr;
    return m_pData->GetOutData(channel);
}

bool CDelayDlg::event(QEvent* event)
{
    // Slider notices arrive as user messages carrying the slider id in wParam and are consumed
    // here; every other event goes to the base class.
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_SLIDER_MOVING))
    {
        OnSliderMoving(static_cast<int>(message->GetWParam()));
        return true;
    }
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_SLIDER_MOVED))
    {
        OnSliderMoved(static_cast<int>(message->GetWParam()));
        return true;
    }
    return CModelessSkinDlg::event(event);
}

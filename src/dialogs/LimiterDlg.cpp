/*
 * Runs a modeless grid of mix levels with one cell per output and input; each cell is a field, a
 * hidden spin buddied to it, and a slider. Changes arrive as Command signals from fields and
 * spins, or as slider user messages that event() dispatches. All of them end in WriteRow, which
 * copies the slider values of the whole output row into the model and tells the view. Three system
 * values and an attack list write into g_MixGlobalValues under the send lock and then ask the view
 * to send. CreateControls must run before OnInitDialog, which sets up the widgets it made.
 */
#include "LimiterDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumEditMode.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "ProgramFont.h"
#include "ScreenPlacement.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "ViewServices.h"
#include "art/MixLayout.h"

#include <QKeyEvent>

#include <mutex>

namespace
{

constexpr DialogUnits::BaseUnits kUnits{MixLayout::kUnitsX, MixLayout::kUnitsY};

constexpr int kCloseNormal = 739;
constexpr int kCloseHot = 738;
constexpr int kTrack = 745;
constexpr int kTrackActive = 744;
constexpr int kThumb = 740;
constexpr int kThumbActive = 743;
constexpr int kListNormal = 240;
constexpr int kListHot = 241;

constexpr int kCellTextLimit = 6;
constexpr int kPlacementRight = 120;
constexpr int kPlacementBelow = 25;
constexpr int kValueTextLimit = 7;
constexpr int kCellFontPoints = 70; // the template's Arial 7
constexpr int kValueFontHeight = 14;

// The hidden system-value controls in the top band (dialog units).
constexpr int kValueFieldWidth = 56;
constexpr int kValueFieldHeight = 12;
constexpr std::array<int, 3> kValueFieldX{150, 210, 270};
constexpr int kValueFieldY = 4;
constexpr int kListX = 340;

constexpr std::array<int, 3> kValueModes{NUMMODE_INTEGER, NUMMODE_OFFSET_INTEGER, NUMMODE_BLANK};
constexpr std::array<double, 3> kValueOffsets{0.0, 5.0, 0.0};

const std::array<const char*, 5> kAttackTexts{"ATK*2", "ATK*6", "ATK*8", "ATK*16", "ATK*32"};

} // namespace

CLimiterDlg::CLimiterDlg(QWidget* parent)
    : CModelessSkinDlg(kEnglishBackground, kChineseBackground, UM_MIX_DLG_CLOSED, parent)
{
    SetKeyRule(KeyRule::Keep);
}

CLimiterDlg* CLimiterDlg::OpenFor(CViewServices* view)
{
    auto* dialog = new CLimiterDlg;
    dialog->SetView(view);
    dialog->m_pData = view->GetModel();
    // The window takes the channel that is current when it is opened. The model pointer is set
    // before Create.
    dialog->SetChannel(g_CurrentChannel);
    dialog->Create(view);
    const QSize size(dialog->GetWidth(), dialog->GetHeight());
    QRect place;
    // With the view's first select button present, the window's corner goes 120 pixels right of
    // the button's left edge and 25 below its bottom, then is kept on that button's screen. For
    // example, a button at (400, 300) that is 20 high gives a wanted corner of (520, 345). Without
    // the button, the window is centred over the view's top-level window within the available
    // area.
    if (const QWidget* button = view->Control(CViewServices::kSelectFirst))
    {
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        const QPoint wanted(corner.x() + kPlacementRight, corner.y() + button->height() + kPlacementBelow);
        place = ScreenPlacement::OnScreenOf(QRect(wanted, size), button);
    }
    else
        place = ScreenPlacement::CentredOver(view->window()->geometry(), size,
                                             ScreenPlacement::AvailableArea(view));
    dialog->setGeometry(place);
    dialog->show();
    return dialog;
}

void CLimiterDlg::CreateControls()
{
    using namespace MixLayout;
    const QFont cellFont = ProgramFont::ArialPoints(kCellFontPoints);
    for (int o = 0; o < kOutputs; ++o)
    {
        for (int i = 0; i < kInputs; ++i)
        {
            // Cell k = kInputs * o + i counts input-fastest. Ids, fields, spins and sliders all
            // share this one index, and WriteRow and OnCellChanged recover o and i from it.
            const int k = kInputs * o + i;
            auto* field = new CNumEdit(this);
            SetControlId(field, kFieldId + k);
            field->setGeometry(DialogUnits::Rect(FieldX(o, i), kFieldY[static_cast<std::size_t>(i)],
                                                 kFieldWidth, kFieldHeight, kUnits));
            field->setAlignment(Qt::AlignCenter);
            field->setFont(cellFont);
            // The filter is what lets Enter in a cell field move on to the next cell.
            field->installEventFilter(this);
            connect(field, &CNumEdit::Command, this, &CLimiterDlg::OnCellChanged);

            auto* spin = new CNumSpin(this);
            SetControlId(spin, kSpinId + k);
            // The spin is never shown. It carries the cell's value as the field's buddy, and
            // OnCellChanged reads the new level from it.
            spin->hide();
            connect(spin, &CNumSpin::Command, this, &CLimiterDlg::OnCellChanged);

            auto* slider = new CBitmapSlider(this);
            SetControlId(slider, kSliderId + k);
            slider->move(DialogUnits::Point(kSliderX[static_cast<std::size_t>(o)],
                                            kSliderY[static_cast<std::size_t>(i)], kUnits));

            m_Fields[static_cast<std::size_t>(k)] = field;
            m_Spins[static_cast<std::size_t>(k)] = spin;
            m_Sliders[static_cast<std::size_t>(k)] = slider;
        }
    }

    m_List = new CComBoxBtn(kListId, this);
    m_List->move(DialogUnits::Point(kListX, kValueFieldY, kUnits));
    m_List->hide();
    m_List->setEnabled(false);

    m_CloseButton = new CBitButton(kCloseId, this);
    m_CloseButton->move(DialogUnits::Point(kCloseX, kCloseY, kUnits));
    connect(m_CloseButton, &QAbstractButton::clicked, this, &CLimiterDlg::OnCloseButton);

    for (std::size_t n = 0; n < 3; ++n)
    {
        auto* spin = new CNumSpin(this);
        SetControlId(spin, kValueSpinIds[n]);
        spin->hide();
        auto* field = new CNumEdit(this);
        SetControlId(field, kValueFieldIds[n]);
        field->setGeometry(
            DialogUnits::Rect(kValueFieldX[n], kValueFieldY, kValueFieldWidth, kValueFieldHeight, kUnits));
        field->setAlignment(Qt::AlignCenter);
        field->hide();
        field->setEnabled(false);
        const int value = static_cast<int>(n);
        // Both the spin and the field call with fromField false, so OnValueChanged reads the
        // spin's position in either case.
        connect(spin, &CNumSpin::Command, this, [this, value] { OnValueChanged(value, false); });
        connect(field, &CNumEdit::Command, this, [this, value] { OnValueChanged(value, false); });
        m_ValueSpins[n] = spin;
        m_ValueFields[n] = field;
    }
}

bool CLimiterDlg::OnInitDialog()
{
    m_CloseButton->SetBitmaps(kCloseNormal, kCloseHot, kCloseHot, 0, 0, 0);

    // The values start at the bottom of their ranges; they are not loaded from the image.
    const QFont valueFont = ProgramFont::Arial(kValueFontHeight);
    for (std::size_t n = 0; n < 3; ++n)
    {
        m_ValueSpins[n]->SetBuddy(m_ValueFields[n]);
        m_ValueFields[n]->SetMode(kValueModes[n], QString());
        m_ValueFields[n]->SetScale(1.0);
        m_ValueFields[n]->SetOffset(kValueOffsets[n]);
        m_ValueFields[n]->setMaxLength(kValueTextLimit);
        m_ValueSpins[n]->SetRange32(0, kValueMaxima[n]);
        m_ValueFields[n]->setFont(valueFont);
    }

    m_List->SetBitmaps(kListNormal, kListHot);
    m_List->CreateList(this, kListNotifyId);
    m_List->ResetContent();
    // The list's rows follow kAttackTexts in order, so OnListSelect stores the selected row index
    // directly as system value 2.
    for (const char* text : kAttackTexts)
        m_List->AddString(QString::fromLatin1(text));
    m_List->EnableHoverFocus(true);

    for (int k = 0; k < kCells; ++k)
    {
        CNumSpin* spin = m_Spins[static_cast<std::size_t>(k)];
        CNumEdit* field = m_Fields[static_cast<std::size_t>(k)];
        spin->SetBuddy(field);
        // Spin, field and slider of a cell share the range 0 to kMixLevelMax, so a value passed
        // between them needs no rescaling.
        spin->SetRange32(0, kMixLevelMax);
        field->SetScale(1.0);
        field->SetMode(NUMMODE_SCALED_INTEGER, QString());
        field->setMaxLength(kCellTextLimit);
    }
    for (CBitmapSlider* slider : m_Sliders)
    {
        slider->SetInverted(true);
        slider->SetVertical(false);
        slider->SetBitmapChannel(kTrack, kTrackActive, false, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetBitmapThumb(kThumb, kThumbActive, true, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetRange(0, kMixLevelMax, false);
        slider->SetMargin(0, 1, 2, 0);
        slider->SetReverseArrowKeys(true);
    }
    LoadMatrix();

    // Only the top strip drags the window: it spans the dialog's width at this moment and is
    // kDragBandHeight tall.
    SetDragBand(QRect(0, 0, width(), kDragBandHeight));
    // The window opens with the focus in the first cell's field: a slider taking the focus would
    // write its row.
    m_Fields[0]->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- Cells --------------------------------------------------------------------------------------

void CLimiterDlg::LoadMatrix()
{
    // Without a model, the controls keep their initial positions. An output the model does not
    // return leaves its row of cells as it was.
    if (m_pData == nullptr)
        return;
    for (int o = 0; o < kOutputs; ++o)
    {
        const CKTV_OutData* out = m_pData->GetOutData(o);
        if (out == nullptr)
            continue;
        const auto levels = out->GetMixLevels();
        for (int i = 0; i < kInputs; ++i)
        {
            const auto k = static_cast<std::size_t>(kInputs * o + i);
            m_Sliders[k]->SetValue(levels[static_cast<std::size_t>(i)]);
            m_Spins[k]->SetPos(levels[static_cast<std::size_t>(i)]);
        }
    }
}

void CLimiterDlg::WriteRow(int sliderId)
{
    // The slider id gives the cell. With kInputs = 4, for instance, kSliderId + 9 is output 2,
    // input 1. Ids outside the grid, or a missing model or output, write nothing.
    const int k = sliderId - kSliderId;
    if (k < 0 || k >= kCells || m_pData == nullptr)
        return;
    const int o = k / kInputs;
    const int i = k % kInputs;
    CKTV_OutData* out = m_pData->GetOutData(o);
    if (out == nullptr)
        return;
    // The whole row is rebuilt from its sliders, not only the moved cell, because the setter is
    // handed an array of all of the output's levels.
    std::array<std::uint8_t, kInputs> levels{};
    for (int j = 0; j < kInputs; ++j)
        levels[static_cast<std::size_t>(j)] =
            static_cast<std::uint8_t>(m_Sliders[static_cast<std::size_t>(kInputs * o + j)]->GetValue());
    // The group is stamped even when no level changed: a click or a focus change sends it again.
    if (i < MixLayout::kFirstHighInput)
        out->SetMixLow(levels.data());
    else
        out->SetMixHigh(levels.data());
    // Brings the moved cell's spin in line with its slider, which matters for slider moves. After
    // a field edit, the value came from the spin in the first place.
    m_Spins[static_cast<std::size_t>(k)]->SetPos(m_Sliders[static_cast<std::size_t>(k)]->GetValue());
    // The view redraws its routing buttons after every write, whether or not a level changed.
    if (m_pView != nullptr)
        m_pView->RefreshRoutingButtons();
}

void CLimiterDlg::OnCellChanged(int id)
{
    // Either a field or its spin may report; both map to the same cell. For example, kFieldId + 3
    // and kSpinId + 3 both give cell 3, and any other id is ignored.
    int k = -1;
    if (id >= kFieldId && id < kFieldId + kCells)
        k = id - kFieldId;
    else if (id >= kSpinId && id < kSpinId + kCells)
        k = id - kSpinId;
    if (k < 0)
        return;
    // The slider takes the new level first, since WriteRow reads the levels only from the sliders.
    m_Sliders[static_cast<std::size_t>(k)]->SetPos(m_Spins[static_cast<std::size_t>(k)]->GetPos());
    WriteRow(kSliderId + k);
}

int CLimiterDlg::OnSliderMoving(int sliderId)
{
    // Both the moving and the moved message write, so the model follows the thumb during a drag
    // and not only on release.
    WriteRow(sliderId);
    return 1;
}

int CLimiterDlg::OnSliderMoved(int sliderId)
{
    WriteRow(sliderId);
    return 1;
}

// Linear search over the fields. It returns -1 for any other widget, which the key filter treats
// as not a cell.
int CLimiterDlg::CellOfField(const QObject* field) const
{
    for (int k = 0; k < kCells; ++k)
        if (m_Fields[static_cast<std::size_t>(k)] == field)
            return k;
    return -1;
}

// ---- System values ------------------------------------------------------------------------------

void CLimiterDlg::OnValueChanged(int value, bool fromField)
{
    const auto n = static_cast<std::size_t>(value);
    // An unchanged value returns early, so nothing is sent. Otherwise the field and the spin are
    // both set, so each shows the stored value.
    const int v = fromField ? m_ValueFields[n]->GetValue() : m_ValueSpins[n]->GetPos();
    if (v == g_MixGlobalValues[n])
        return;
    m_ValueFields[n]->SetValue(v);
    m_ValueSpins[n]->SetPos(v);
    StoreSystemValue(value, v);
}

void CLimiterDlg::OnListSelect(int notifyId)
{
    // Notifications from other lists are ignored. An empty selection (-1), or the value already
    // stored, sends nothing.
    if (notifyId != kListNotifyId)
        return;
    const int s = m_List->GetCurSel();
    if (s < 0 || s == g_MixGlobalValues[2])
        return;
    StoreSystemValue(2, s);
}

// The transfer thread files sub-command 64 replies into the same bytes, so they change under the
// send lock; the frame then carries the image as it is at queueing.
void CLimiterDlg::StoreSystemValue(int value, int v)
{
    {
        // The lock's scope ends before SendCommand, so the lock is not held while the command is
        // queued.
        std::lock_guard lock(g_SendLock);
        g_MixGlobalValues[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(v);
    }
    if (m_pView != nullptr)
        m_pView->SendCommand(kSysPosition, 0);
}

// ---- Window -------------------------------------------------------------------------------------

bool CLimiterDlg::event(QEvent* event)
{
    // Slider messages carry the slider id in wParam. A handled message returns true and never
    // reaches the base class.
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
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_LIST_SELECT))
    {
        // The list message carries its notify id in wParam, which OnListSelect checks against
        // kListNotifyId.
        OnListSelect(static_cast<int>(message->GetWParam()));
        return true;
    }
    return CModelessSkinDlg::event(event);
}

// Enter in a cell field moves to the field with the next id, CH6's last input wrapping to CH1's
// first; the field left behind reports its change as it loses the focus.
bool CLimiterDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return or Enter in one of the cell fields is taken. Every other key, and Enter in
        // any other widget, goes to the base filter unchanged.
        const int k = key == Qt::Key_Return || key == Qt::Key_Enter ? CellOfField(watched) : -1;
        if (k >= 0)
        {
            m_Fields[static_cast<std::size_t>((k + 1) % kCells)]->setFocus(Qt::TabFocusReason);
            // Returning true keeps the key from the field, so it does not also reach the dialog's
            // own key handling.
            return true;
        }
    }
    return CModelessSkinDlg::eventFilter(watched, event);
}

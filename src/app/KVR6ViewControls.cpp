// The main view's template: its 466 controls at their places, and their preparation.

#include "KVR6View.h"

#include "FontStatic.h"
#include "NumEdit.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "ComBoxBtn.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "EnTabCtrl.h"
#include "FStatic.h"
#include "GradientProgressCtrl.h"
#include "MyProgressCtrl.h"
#include "NumEdit.h"
#include "NumEditMode.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "ProgramFont.h"
#include "SLamp.h"
#include "TransparentStatic.h"
#include "XPButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <type_traits>

namespace
{
constexpr int kStripPitchHalves = 175; // the strips stand 87.5 dialog units apart
constexpr int kTransparentFromPixel = static_cast<int>(CBitmapSlider::kColourFromPixel);

// The left edge of channel strip i in dialog units.
int StripX(int i)
{
    return 7 + (kStripPitchHalves * i + 1) / 2;
}

// The curve buttons stand evenly from y 108 to y 195.
int CurveY(int i)
{
    return 108 + (87 * i + 2) / 5;
}

struct Position
{
    int button;
    int x, y; // the button's top left
    int field;
    int fieldX, fieldY;
};

// The car seen from above, nose up: tweeters, midranges and woofers of the front doors, the rear
// speakers, the centre speakers down the middle and the subwoofers in the boot, each with its
// delay field beside it.
constexpr Position kPositions[] = {
    {2700, 37, 221, 2580, 7, 225},   {2702, 40, 240, 2581, 7, 242},   {2704, 40, 255, 2582, 7, 257},
    {2701, 93, 221, 2583, 118, 225}, {2703, 96, 240, 2584, 118, 242}, {2705, 96, 255, 2585, 118, 257},
    {2706, 37, 275, 2586, 7, 279},   {2708, 40, 294, 2588, 7, 296},   {2709, 93, 275, 2589, 118, 279},
    {2711, 96, 294, 2591, 118, 296}, {2717, 65, 221, 2597, 63, 239},  {2715, 68, 251, 2595, 63, 265},
    {2716, 68, 276, 2596, 63, 290},  {2712, 51, 311, 2592, 7, 313},   {2713, 68, 311, 2593, 63, 325},
    {2714, 85, 311, 2594, 118, 313},
};
// The two positions the layout keeps without a speaker.
constexpr int kUnusedPositions[] = {2707, 2710};
constexpr int kUnusedFields[] = {2587, 2590};

// A field takes at most this many typed characters; what the program shows in it is not cut.
void LimitTyping(QLineEdit* field, int characters)
{
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,%1}").arg(characters)), field));
}

void PrepareGainEdit(CNumSpin* spin, CNumEdit* edit, int maximum)
{
    spin->SetBuddy(edit);
    spin->SetRange32(0, maximum);
    edit->SetScale(1.0);
    edit->SetOffset(60.0);
    edit->SetMode(NUMMODE_GAIN_DB, QString());
    LimitTyping(edit, 6);
}

void PrepareChannelGain(CBitmapSlider* slider, CNumEdit* edit)
{
    slider->SetBitmapChannel(283, 281, false, 0, 0, 0);
    slider->SetBitmapThumb(218, 219, true, kTransparentFromPixel, 0, 0);
    slider->SetRange(0, kChannelGainMax, false);
    slider->SetMargin(4, 0, 5, 0);
    slider->SetBuddyEdit(edit);
    edit->SetBuddySlider(slider);
}
} // namespace

template <typename Control> Control* CKVR6View::Make(int id, int x, int y, int width, int height)
{
    Control* control = nullptr;
    if constexpr (std::is_constructible_v<Control, int, QWidget*>)
        control = new Control(id, this);
    else
        control = new Control(this);
    SetControlId(control, id);
    control->move(DialogUnits::Point(x, y));
    if (width > 0 && height > 0)
        control->resize(DialogUnits::Size(width, height));
    Register(id, control);
    return control;
}

void CKVR6View::Register(int id, QWidget* control)
{
    m_Controls[id] = control;
}

// ---- The template ---------------------------------------------------------------------------------

void CKVR6View::CreateTemplateControls()
{
    CreateTopBar();
    CreateChannelStrips();
    CreateGraphBlock();
    CreateCrossoverBlock();
    CreateSpeakerBlock();
    CreateEqualiserButtons();
    CreateHiddenControls();
}

void CKVR6View::CreateTopBar()
{
    Make<CXPButton>(kConnect, 5, 3);
    Make<CNumEdit>(kMasterEdit, 115, 6, 28, 10);
    Make<CNumSpin>(kMasterSpin, 143, 6, 6, 10)->hide();
    Make<CBitmapSlider>(kMasterSlider, 144, 2);
    Make<CXPButton>(kMasterOn, 285, 5);
    Make<CBitButton>(kMenuButton, 327, 3);
    Make<CBitButton>(kPresetPopup, 368, 3);
    Make<CBitButton>(kMixWindow, 407, 3);
    Make<CComBoxBtn>(kSourceList, 613, 4, 44, 9);
    Make<CXPButton>(kDataView, 540, 39);
    Make<CXPButton>(kMinimise, 810, 5, 12, 7);
    Make<CXPButton>(kClose, 832, 5, 12, 7);
}

void CKVR6View::CreateChannelStrips()
{
    for (int i = 0; i < kOutputChannels; ++i)
    {
        const int x = StripX(i);
        Make<CXPButton>(kSelectFirst + i, x, 22, 32, 14);
        Make<CXPButton>(kMuteFirst + i, x, 40);
        Make<CXPButton>(kPolarityFirst + i, x, 56);
        Make<CXPButton>(kLinkFirst + i, x, 70);
        Make<CBitButton>(kTypeFirst + i, x, 85);
        Make<CBitmapSlider>(kGainSliderFirst + i, x + 47, 23);
        Make<CNumEdit>(kGainEditFirst + i, x + 44, 87, 33, 9);
        Make<CNumSpin>(kGainSpinFirst + i, x + 77, 87, 6, 9)->hide();
    }
}

void CKVR6View::CreateGraphBlock()
{
    Make<CFStatic>(kGraph, 192, 102, 657, 139);
    for (int i = 0; i < kOutputChannels; ++i)
        Make<CXPButton>(kCurveFirst + i, 159, CurveY(i));
    Make<CEnTabCtrl>(kOutputFrame, 150, 243, 700, 134);
}

void CKVR6View::CreateCrossoverBlock()
{
    Make<CNumEdit>(kHpEdit, 14, 137, 51, 10);
    Make<CNumSpin>(kHpSpin, 65, 137, 6, 10)->hide();
    Make<CNumEdit>(kLpEdit, 95, 137, 51, 10);
    Make<CNumSpin>(kLpSpin, 146, 137, 6, 10)->hide();
    Make<CComBoxBtn>(kHpFamily, 14, 165);
    Make<CComBoxBtn>(kHpSlope, 14, 193);
    Make<CComBoxBtn>(kLpFamily, 95, 165);
    Make<CComBoxBtn>(kLpSlope, 95, 193);
}

void CKVR6View::CreateSpeakerBlock()
{
    Make<CXPButton>(kDelayWindow, 112, 212);
    for (const Position& p : kPositions)
        Make<CBtnPng>(p.button, p.x, p.y);
    for (int id : kUnusedPositions)
        Make<CBtnPng>(id, 0, 0)->hide();
    for (const Position& p : kPositions)
    {
        Make<CNumEdit>(p.field, p.fieldX, p.fieldY, 26, 9);
        Make<CNumSpin>(p.field + 30, p.fieldX + 26, p.fieldY, 6, 9)->hide();
    }
    for (int id : kUnusedFields)
    {
        Make<CNumEdit>(id, 0, 0, 26, 9)->hide();
        Make<CNumSpin>(id + 30, 0, 0, 6, 9)->hide();
    }
    Make<CBitButton>(kDelayUnitMs, 64, 343);
}

void CKVR6View::CreateEqualiserButtons()
{
    Make<CBitButton>(kResetEq, 17, 359);
    Make<CBitButton>(kAllBypass, 87, 359);
}

// The controls of earlier layouts and further channels: built and prepared, never shown.
void CKVR6View::CreateHiddenControls()
{
    const auto hidden = [this]<typename Control>(int first, int last, Control*)
    {
        for (int id = first; id <= last; ++id)
            Make<Control>(id, 0, 0, 20, 9)->hide();
    };
    hidden(1404, 1409, static_cast<CSLamp*>(nullptr));
    hidden(kLevelLamp, kLevelLamp, static_cast<CSLamp*>(nullptr));
    hidden(kProgressBar, kProgressBar, static_cast<CGradientProgressCtrl*>(nullptr));
    hidden(kTransferBar, kTransferBar, static_cast<CMyProgressCtrl*>(nullptr));
    // Equaliser band fields, band bypass, reset-all and mode buttons.
    hidden(kPresetNameField, kPresetNameField, static_cast<QLineEdit*>(nullptr));
    hidden(1004, 1006, static_cast<QLineEdit*>(nullptr));
    hidden(1008, 1012, static_cast<QLineEdit*>(nullptr));
    hidden(2332, 2334, static_cast<CBitButton*>(nullptr));
    hidden(2339, 2339, static_cast<CBitButton*>(nullptr));
    hidden(2341, 2348, static_cast<CBitButton*>(nullptr));
    hidden(2351, 2351, static_cast<CBitButton*>(nullptr));
    hidden(2352, 2366, static_cast<CNumEdit*>(nullptr));
    hidden(2367, 2381, static_cast<CNumSpin*>(nullptr));
    hidden(2321, 2330, static_cast<CBitButton*>(nullptr));
    hidden(2228, 2228, static_cast<CNumEdit*>(nullptr));
    hidden(2299, 2299, static_cast<CXPButton*>(nullptr));
    hidden(kEqMode, kEqMode, static_cast<CXPButton*>(nullptr));
    // Labels and a picture: position name, model text, title, position mode, position delays,
    // channel names.
    hidden(1483, 1483, static_cast<CTransparentStatic*>(nullptr));
    hidden(kTitleLabel, kTitleLabel, static_cast<CTransparentStatic*>(nullptr));
    hidden(1873, 1873, static_cast<CTransparentStatic*>(nullptr));
    hidden(2072, 2072, static_cast<CTransparentStatic*>(nullptr));
    hidden(kPositionDelayLabelFirst, kPositionDelayLabelFirst + 5, static_cast<CTransparentStatic*>(nullptr));
    hidden(2428, 2439, static_cast<CTransparentStatic*>(nullptr));
    hidden(1970, 1970, static_cast<QLabel*>(nullptr));
    // Delay-unit and level lists.
    hidden(kDelayUnitList, kDelayUnitList, static_cast<CComBoxBtn*>(nullptr));
    hidden(kLevelList, kLevelList, static_cast<CComBoxBtn*>(nullptr));
    // Listening positions 1 to 4, position file open and save.
    hidden(kListenPositionFirst, kListenPositionFirst + 5, static_cast<CXPButton*>(nullptr));
    // Delay dialog, pair and whole-car links, link-group lists.
    hidden(2246, 2246, static_cast<CXPButton*>(nullptr));
    hidden(kCarLinkFirst, kCarLinkLast, static_cast<CXPButton*>(nullptr));
    hidden(2382, 2383, static_cast<CBitButton*>(nullptr));
    hidden(8600, 8605, static_cast<QComboBox*>(nullptr));
    // Delay units inch and centimetre, unit indicators.
    hidden(kDelayUnitInch, kDelayUnitCm, static_cast<CBitButton*>(nullptr));
    hidden(kUnitIndicatorFirst, kUnitIndicatorFirst + 2, static_cast<CBitButton*>(nullptr));
    // Further delay fields and their up and down buttons.
    hidden(2384, 2387, static_cast<CNumEdit*>(nullptr));
    hidden(8646, 8649, static_cast<CNumSpin*>(nullptr));
    hidden(8914, 8925, static_cast<CXPButton*>(nullptr));
    // Type, select and curve buttons of channels 7 to 12.
    hidden(3406, 3411, static_cast<CBitButton*>(nullptr));
    hidden(6709, 6714, static_cast<CXPButton*>(nullptr));
    hidden(2109, 2114, static_cast<CXPButton*>(nullptr));
    // Mute, polarity and gain of channels 7 and 8.
    hidden(6058, 6059, static_cast<CXPButton*>(nullptr));
    hidden(kPolarityFirst + kOutputChannels, kPolarityFirst + 7, static_cast<CXPButton*>(nullptr));
    hidden(kGainSpinFirst + kOutputChannels, kGainSpinFirst + 7, static_cast<CNumSpin*>(nullptr));
    hidden(kGainEditFirst + kOutputChannels, kGainEditFirst + 7, static_cast<CNumEdit*>(nullptr));
    hidden(kGainSliderFirst + kOutputChannels, kGainSliderFirst + 7, static_cast<CBitmapSlider*>(nullptr));
    // The three system words.
    hidden(kSystemWordSpinFirst, kSystemWordSpinFirst + 2, static_cast<CNumSpin*>(nullptr));
    hidden(kSystemWordEditFirst, kSystemWordEditFirst + 2, static_cast<CNumEdit*>(nullptr));
    hidden(kSystemWordSliderFirst, kSystemWordSliderFirst + 2, static_cast<CBitmapSlider*>(nullptr));
    // The 12 x 12 routing matrix (the mix is edited in the mix window).
    hidden(kRoutingFirst, kRoutingFirst + 143, static_cast<CXPButton*>(nullptr));
    // Lock, language, program, system, version and two further buttons; the speaker layout.
    hidden(kLockButton, kLockButton, static_cast<CXPButton*>(nullptr));
    hidden(8800, 8802, static_cast<CXPButton*>(nullptr));
    hidden(8804, 8806, static_cast<CXPButton*>(nullptr));
    hidden(kSpeakerLayout, kSpeakerLayout, static_cast<CBitButton*>(nullptr));
}

// ---- Preparing the controls -----------------------------------------------------------------------

void CKVR6View::InitControls()
{
    // 1, 2. Menu, preset popup, speaker layout and mix buttons; minimise and close.
    ControlAs<CBitButton>(kMenuButton)->SetBitmaps(451, 443, 443, 0, 0, 0);
    ControlAs<CBitButton>(kPresetPopup)->SetBitmaps(692, 693, 693, 0, 0, 0);
    ControlAs<CBitButton>(kSpeakerLayout)->SetBitmaps(694, 695, 695, 0, 0, 0);
    ControlAs<CBitButton>(kMixWindow)->SetBitmaps(696, 697, 697, 0, 0, 0);
    ControlAs<CXPButton>(kMinimise)->SetBitmaps(444, 445, 445, 0, 0, 0);
    ControlAs<CXPButton>(kClose)->SetBitmaps(446, 447, 447, 0, 0, 0);

    // 3. Select buttons of CH1 to CH12.
    for (int i = 0; i < 12; ++i)
    {
        CXPButton* select = ControlAs<CXPButton>(kSelectFirst + i);
        select->SetBitmaps(656 + i, 656 + i, 656 + i, 640 + i, 615 + i, 615 + i);
        select->SetState(0);
    }

    // 4. Gains of the output channels.
    for (int i = 0; i < kOutputChannels; ++i)
    {
        PrepareGainEdit(ControlAs<CNumSpin>(kGainSpinFirst + i), ControlAs<CNumEdit>(kGainEditFirst + i),
                        kChannelGainMax);
        PrepareChannelGain(ControlAs<CBitmapSlider>(kGainSliderFirst + i),
                           ControlAs<CNumEdit>(kGainEditFirst + i));
    }

    // 5. Position buttons: the tweeters' large speakers and the small ones of every other place.
    for (int i = 0; i < kPositionCount; ++i)
    {
        CBtnPng* position = ControlAs<CBtnPng>(kPositionFirst + i);
        const bool large = i == 0 || i == 1 || i == 6 || i == 9 || i == 17;
        if (large)
        {
            position->LoadPngs(434, 433, 433);
            position->LoadCheckedPngs(433, 433, 433);
        }
        else
        {
            position->LoadPngs(432, 431, 431);
            position->LoadCheckedPngs(431, 431, 431);
        }
    }

    // 6, 7. Master volume and master sound on.
    PrepareGainEdit(ControlAs<CNumSpin>(kMasterSpin), ControlAs<CNumEdit>(kMasterEdit), kMasterVolumeMax);
    CBitmapSlider* master = ControlAs<CBitmapSlider>(kMasterSlider);
    master->SetVertical(false);
    master->SetInverted(true);
    master->SetBitmapChannel(394, 357, false, 0, 0, 0);
    master->SetBitmapThumb(681, 681, true, kTransparentFromPixel, 0, 0);
    master->SetRange(0, kMasterVolumeMax, false);
    master->SetMargin(3, 3, 3, 0);
    master->SetBuddyEdit(ControlAs<CNumEdit>(kMasterEdit));
    ControlAs<CNumEdit>(kMasterEdit)->SetBuddySlider(master);
    ControlAs<CXPButton>(kMasterOn)->SetBitmaps(238, 237, 237, 239, 547, 239);

    // 8. Position delays.
    for (int k = 0; k < kPositionCount; ++k)
    {
        CNumEdit* field = ControlAs<CNumEdit>(kDelayFieldFirst + k);
        CNumSpin* spin = ControlAs<CNumSpin>(kDelaySpinFirst + k);
        spin->SetBuddy(field);
        spin->SetRange32(0, kLongestDelaySteps);
        field->SetMode(g_DelayUnit, QString());
        LimitTyping(field, 10);
        field->SetValue(0);
    }

    // 9. Curve buttons of CH1 to CH8.
    ControlAs<CXPButton>(kCurveFirst)->SetBitmaps(684, 684, 684, 683, 682, 682);
    for (int k = 0; k < 7; ++k)
        ControlAs<CXPButton>(kCurveFirst + 1 + k)
            ->SetBitmaps(865 + 3 * k, 865 + 3 * k, 865 + 3 * k, 864 + 3 * k, 863 + 3 * k, 863 + 3 * k);
    for (int i = 0; i < 12; ++i)
    {
        ControlAs<CXPButton>(kCurveFirst + i)->EnableAutoRepeat(false);
        ControlAs<CXPButton>(kCurveFirst + i)->SetState(0);
    }

    // 10. Speaker type buttons of CH1 to CH12.
    const QColor white(255, 255, 255);
    const QColor hot(255, 32, 32);
    for (int i = 0; i < 12; ++i)
    {
        CBitButton* type = ControlAs<CBitButton>(kTypeFirst + i);
        type->SetBitmaps(831, 830, 831, 831, 831, 831);
        type->setText(QStringLiteral("空"));
        type->SetTextColors(white, hot, white, white, white, white);
        const QFont font = ProgramFont::Arial(13);
        type->SetFonts(font, font, font, font, font, font);
        // The names are long: centred on the whole face, a little below its top.
        type->SetTextOffset(true, 3);
    }

    // 11, 12, 13. Delay unit, connect button, mutes.
    ControlAs<CBitButton>(kDelayUnitMs)->SetBitmaps(686, 685, 687, 687, 687, 0);
    SetDelayUnit(g_DelayUnit);
    ControlAs<CXPButton>(kConnect)->SetBitmaps(8751, 8740, 8740, 0, 0, 0);
    for (int i = 0; i < 8; ++i)
    {
        CXPButton* mute = ControlAs<CXPButton>(kMuteFirst + i);
        mute->SetBitmaps(235, 234, 234, 236, 548, 236);
        mute->SetState(i == 0 ? 0 : 1);
    }

    // 14, 15. Crossover lists and the input source list.
    const struct
    {
        int button;
        int list;
    } crossoverLists[] = {{kHpFamily, kHpFamilyList},
                          {kHpSlope, kHpSlopeList},
                          {kLpFamily, kLpFamilyList},
                          {kLpSlope, kLpSlopeList}};
    for (const auto& entry : crossoverLists)
    {
        CComBoxBtn* list = ControlAs<CComBoxBtn>(entry.button);
        list->SetBitmaps(240, 241);
        list->SetFonts(ProgramFont::Arial(14), ProgramFont::Arial(14));
        list->CreateList(this, entry.list);
        list->EnableHoverFocus(true);
    }
    FillCrossoverLists();
    CComBoxBtn* source = ControlAs<CComBoxBtn>(kSourceList);
    source->SetBitmaps(779, 778);
    source->SetFonts(ProgramFont::Arial(13), ProgramFont::Arial(13));
    source->CreateList(this, kSourceListId);
    FillSourceList();

    // 16. Crossover frequencies.
    for (const auto& [editId, spinId] : {std::pair{kLpEdit, kLpSpin}, std::pair{kHpEdit, kHpSpin}})
    {
        ControlAs<CNumEdit>(editId)->SetMode(NUMMODE_FREQUENCY_HZ, QString());
        ControlAs<CNumSpin>(spinId)->SetBuddy(ControlAs<CNumEdit>(editId));
        ControlAs<CNumSpin>(spinId)->SetRange32(kLowestFrequencyHz, kHighestFrequencyHz);
    }

    // 17. The output editor's frame and the panel in it.
    auto* frame = ControlAs<CEnTabCtrl>(kOutputFrame);
    frame->SetBkgndColor(QColor(227, 228, 238));
    frame->SetDrawMode(2);
    CEnTabCtrl::EnableCustomLook(true, CEnTabCtrl::kCustomEdges | CEnTabCtrl::kColouredTabs |
                                           CEnTabCtrl::kLighterSelection | CEnTabCtrl::kGradient |
                                           CEnTabCtrl::kUnselectedEdges);
    CreateOutputPanel();

    // The fields' look.
    // The small fields take the smaller face, so that "-60.0dB" and "20.000" fit them.
    for (int id : {kHpEdit, kLpEdit})
        ControlAs<CNumEdit>(id)->setFont(ProgramFont::Arial(14));
    ControlAs<CNumEdit>(kMasterEdit)->setFont(ProgramFont::Arial(12));
    for (int i = 0; i < kOutputChannels; ++i)
        ControlAs<CNumEdit>(kGainEditFirst + i)->setFont(ProgramFont::Arial(12));
    for (int k = 0; k < kPositionCount; ++k)
        ControlAs<CNumEdit>(kDelayFieldFirst + k)->setFont(ProgramFont::Arial(12));
    for (auto& [id, control] : m_Controls)
    {
        if (auto* field = qobject_cast<CNumEdit*>(control))
            field->setAlignment(Qt::AlignCenter);
    }

    InitHiddenControls();

    // 18. The first channel.
    m_CurrentChannel = 0;
    SelectChannelIfActive(0);
    // 19 is the progress popup (made with the view); 20. the unit indicators show milliseconds.
    SetUnitIndicator(0, true);
    SetUnitIndicator(1, false);
    SetUnitIndicator(2, false);
}

// The hidden controls get their images, ranges and lists in the same pass.
void CKVR6View::InitHiddenControls()
{
    for (int i = 0; i < 2; ++i)
    {
        PrepareGainEdit(ControlAs<CNumSpin>(kGainSpinFirst + kOutputChannels + i),
                        ControlAs<CNumEdit>(kGainEditFirst + kOutputChannels + i), kChannelGainMax);
        PrepareChannelGain(ControlAs<CBitmapSlider>(kGainSliderFirst + kOutputChannels + i),
                           ControlAs<CNumEdit>(kGainEditFirst + kOutputChannels + i));
        ControlAs<CXPButton>(kPolarityFirst + kOutputChannels + i)
            ->SetBitmaps(3324, 3327, 3327, 3326, 3325, 3325);
    }
    for (int i = 0; i < 3; ++i)
    {
        CBitmapSlider* slider = ControlAs<CBitmapSlider>(kSystemWordSliderFirst + i);
        CNumEdit* edit = ControlAs<CNumEdit>(kSystemWordEditFirst + i);
        ControlAs<CNumSpin>(kSystemWordSpinFirst + i)->SetBuddy(edit);
        ControlAs<CNumSpin>(kSystemWordSpinFirst + i)->SetRange32(0, kBandGainCodeMax);
        edit->SetScale(0.1);
        edit->SetOffset(20.0);
        edit->SetMode(NUMMODE_SCALED, QString());
        slider->SetBitmapChannel(764, 763, false, 0, 0, 0);
        slider->SetBitmapThumb(218, 219, true, kTransparentFromPixel, 0, 0);
        slider->SetRange(0, kBandGainCodeMax, false);
        slider->SetBuddyEdit(edit);
        edit->SetBuddySlider(slider);
    }
    for (const auto& [button, list] :
         {std::pair{kDelayUnitList, kDelayUnitListId}, std::pair{kLevelList, kLevelListId}})
    {
        ControlAs<CComBoxBtn>(button)->SetBitmaps(240, 241);
        ControlAs<CComBoxBtn>(button)->CreateList(this, list);
    }
    for (int id : {kDelayUnitInch, kDelayUnitCm})
        ControlAs<CBitButton>(id)->SetBitmaps(686, 685, 687, 687, 687, 0);
    ControlAs<CGradientProgressCtrl>(kProgressBar)->SetRange(0, 100);
    ControlAs<CMyProgressCtrl>(kTransferBar)->SetBkBitmap(411);
    ControlAs<CMyProgressCtrl>(kTransferBar)->SetFillBitmap(410);
}

#pragma once

// The output editor: the panel inside the main view's tab frame on which the user edits the
// selected output channel. For each of the 31 bands a frequency, a Q (bandwidth step) and a gain
// field with a fader and a bypass button; the all-bands bypass; the parametric/graphic equaliser
// mode and a reset of all bands; and fields for the channel's high-pass and low-pass filters, its
// limiter and its output gain.
//
// Every edit goes to the channel model through its setters, which stamp the change so that the
// transfer thread sends it; view-linked (g_ViewLinkGroup, mode 0) and group-linked (g_LinkGroups)
// channels follow where the edit couples them, and the main view's response graph redraws. The
// panel queues frames itself only for the all-bands bypass, through the view's operations and
// under g_SendLock. A handler whose value equals what the model holds (as the field shows it)
// changes nothing: it only moves the focus marks (red band label, highlighted field, graph
// highlight), so a click into a field never rewrites the band.
//
// The model must outlive the panel: the faders are bound to the current channel's bands so that
// a band dragged on the graph moves its fader, and the panel unbinds them when it goes.

#include "DialogUnits.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class CBitmapSlider;
class CButtonRadio;
class CFilter;
class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CViewServices;
class CXPButton;
class QComboBox;
enum class CrossoverValue : std::uint8_t;

class COutputDlg : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTemplateId = 136;
    static constexpr int kBands = 31;
    // The template's font is Arial 7: a quarter of its average character width across and an
    // eighth of its height down, which puts all 31 band columns and the bypass row inside the
    // main view's editor frame.
    static constexpr DialogUnits::BaseUnits kUnits{1.25, 1.375};
    static constexpr int kBackgroundEnglish = 286;
    static constexpr int kBackgroundChinese = 287;
    // Show commands of Show.
    static constexpr int kHide = 0;
    static constexpr int kShow = 5;

    // Control ids; the band families are base + band index 0..30.
    enum ControlIds : int
    {
        kResetEqButton = 5687,
        kEqModeButton = 5686,
        kFreqSpinBase = 5240,
        kFreqEditBase = 5200,
        kBypassButtonBase = 5320,
        kAllBypassButton = 1976,
        kSliderBase = 5100,
        kOutputGainSpin = 1626,
        kOutputGainEdit = 1625,
        kReleaseList = 1614,
        kAttackSpin = 1613,
        kAttackEdit = 1609,
        kBandLabelBase = 5280,
        kThresholdSpin = 1308,
        kThresholdEdit = 1010,
        kLpFamilyList = 1013,
        kLpSlopeList = 1015,
        kHpFamilyList = 1001,
        kHpSlopeList = 1014,
        kAllBypassCheck = 1870,
        kGainSpinBase = 5040,
        kQSpinBase = 4540,
        kGainEditBase = 5000,
        kQEditBase = 4500,
        kHpFreqSpin = 1351,
        kHpFreqEdit = 1004,
        kLpFreqSpin = 1352,
        kLpFreqEdit = 1005,
    };

    // Builds every control hidden at its template place; the window itself is made by Create.
    explicit COutputDlg(QWidget* parent = nullptr);
    ~COutputDlg() override;

    // ---- What the main view calls -------------------------------------------------------------
    // The window as a child of parent (the view's tab frame), in the template's size, hidden.
    bool Create(QWidget* parent);
    // Once after Create: modes, ranges, pictures and colours of every control. The order counts:
    // the band frequency spins take their range before their field has its frequency mode and so
    // step by 1 Hz; the crossover frequency fields have mode 8 first and step on the frequency grid.
    void InitControls();
    // The mode, reset and all-bypass pictures and the family lists' texts of g_Language.
    void SetLanguage();
    // Shows channel g_CurrentChannel of m_pData: all-bypass and mode states, the 31 bands, the
    // crossover, limiter and output-gain fields.
    void LoadChannel();
    // kHide or kShow.
    virtual void Show(int showCommand);
    // Nothing depends on the mode here.
    void RefreshModeControls(int mode);
    // After the graph wrote band (0..30) of the current channel: the band's controls show it and
    // view-linked channels move by what it moved since the panel last showed it.
    void UpdateBandFromGraph(int band);
    // The view's all-bypass button 2388 was pressed.
    void OnViewAllBypass();
    // After the graph moved the high-pass or low-pass handle: the channels the frequency's link
    // rule names (CrossoverCopyTargets), never CH6, take the current channel's frequency.
    void CopyHPFreqToLinked();
    void CopyLPFreqToLinked();
    // The confirmed reset of the group's bands (button 5687) and the confirmed conversion between
    // parametric and graphic mode (button 5686).
    void ResetAllEq();
    void ConvertEqMode();

    // ---- Handlers (the panel's message map) -----------------------------------------------------
    void OnBandFreq(int band);
    void OnBandQ(int band);
    void OnBandGain(int band);
    void OnBandSlider(int band);
    void OnBandBypass(int band);
    void ToggleAllBypass();
    void OnAllBypassButton();
    void OnAllBypassMessage();
    void OnEqModeMessage();
    void OnHPTypeChanged();
    void OnHPSlopeChanged();
    void OnHPFreqChanged();
    void OnLPTypeChanged();
    void OnLPSlopeChanged();
    void OnLPFreqChanged();
    void OnThresholdChanged();
    void OnAttackChanged();
    void OnReleaseChanged();
    void OnGainChanged();
    // Sets the basic-group stamp of all six output channels to 1.
    void StampAllChannels();

    // ---- Looks of the band columns ---------------------------------------------------------------
    void ShowBandBypass(int off, int band);
    void EnableFreqQEdits(int geq);
    void HighlightBandLabel(int band, int on);
    // which: 0 frequency, 1 Q, 2 gain.
    void SetActiveEdit(int band, int which, int on);

    // ---- Controls, for the view and for tests ------------------------------------------------------
    CNumEdit* FreqEdit(int band) const { return m_FreqEdits[Index(band)]; }
    CNumSpin* FreqSpin(int band) const { return m_FreqSpins[Index(band)]; }
    CNumEdit* QEdit(int band) const { return m_QEdits[Index(band)]; }
    CNumSpin* QSpin(int band) const { return m_QSpins[Index(band)]; }
    CNumEdit* GainEdit(int band) const { return m_GainEdits[Index(band)]; }
    CNumSpin* GainSpin(int band) const { return m_GainSpins[Index(band)]; }
    CBitmapSlider* Slider(int band) const { return m_Sliders[Index(band)]; }
    CXPButton* BypassButton(int band) const { return m_BypassButtons[Index(band)]; }
    CFontStatic* BandLabel(int band) const { return m_BandLabels[Index(band)]; }
    CXPButton* ResetButton() const { return m_ResetButton; }
    CXPButton* ModeButton() const { return m_ModeButton; }
    CXPButton* AllBypassButton() const { return m_AllBypassButton; }
    CButtonRadio* AllBypassCheck() const { return m_AllBypassCheck; }
    QComboBox* HpFamilyList() const { return m_HpFamily; }
    QComboBox* HpSlopeList() const { return m_HpSlope; }
    QComboBox* LpFamilyList() const { return m_LpFamily; }
    QComboBox* LpSlopeList() const { return m_LpSlope; }
    QComboBox* ReleaseList() const { return m_Release; }
    CNumEdit* HpFreqEdit() const { return m_HpFreqEdit; }
    CNumSpin* HpFreqSpin() const { return m_HpFreqSpin; }
    CNumEdit* LpFreqEdit() const { return m_LpFreqEdit; }
    CNumSpin* LpFreqSpin() const { return m_LpFreqSpin; }
    CNumEdit* ThresholdEdit() const { return m_ThresholdEdit; }
    CNumSpin* ThresholdSpin() const { return m_ThresholdSpin; }
    CNumEdit* AttackEdit() const { return m_AttackEdit; }
    CNumSpin* AttackSpin() const { return m_AttackSpin; }
    CNumEdit* OutputGainEdit() const { return m_OutputGainEdit; }
    CNumSpin* OutputGainSpin() const { return m_OutputGainSpin; }
    // Any control of the panel by its id; null when none.
    QWidget* Control(int id) const;

    CKTV_OutData* CurrentChannel() const { return m_pCurrent; }
    int GetAllOff() const { return m_AllOff; }
    int GetEqMode() const { return m_EqMode; }
    CFontStatic* HighlightedLabel() const;
    CNumEdit* ActiveEdit() const;

    // Set by the main view before the first LoadChannel.
    CViewServices* m_pView = nullptr;
    CKTV_Data* m_pData = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static std::size_t Index(int band);
    void BuildControls();
    // Shows each control the template shows only while it lies wholly inside the part of the
    // panel its frame shows: the frame clips the panel as a parent window clips its child, and a
    // control it would cut does not show at all.
    void ShowWhatTheFrameHolds();
    void ConnectCommands();
    void OnCommand(int id);
    void OnListSelected(int id);
    bool TranslateKey(QWidget* focus, int key);
    void FocusMarks(int band, int which);
    void RedrawGraph(int item);
    void ShowAllBypassState(int allOff);
    void ShowCrossoverAndLimiter();
    void BindSliders(CKTV_OutData* channel);
    void UnbindSliders();
    // The index of the channel the panel shows; -1 before it shows one.
    int CurrentIndex() const;
    CKTV_OutData* Channel(int channel) const;
    void CopyBandFreqDelta(int band, int delta);
    void CopyBandQ(int band);
    void CopyBandGainDelta(int band, int delta);
    void CopyGraphDeltas(int band, int gainDelta, int freqDelta);
    void CopyBandBypass(int band);
    void RefreshAllBypassState();
    void ResendLinkedBypass();
    // The current channel's filter that holds value; null while the panel shows no channel.
    CFilter* CurrentCrossover(CrossoverValue value) const;
    void OnCrossoverList(CrossoverValue value, const QComboBox* list, int& remembered);
    void ApplyCrossover(CrossoverValue value, int code);
    void CopyCrossoverToLinked(CrossoverValue value);
    void ApplyBandGain(int band, int gain);

    // The controls the template shows, in their order.
    std::vector<QWidget*> m_TemplateShown;

    // Member controls, in the order the panel declares them.
    CXPButton* m_ResetButton = nullptr;
    CXPButton* m_ModeButton = nullptr;
    std::array<CNumSpin*, kBands> m_FreqSpins{};
    std::array<CNumEdit*, kBands> m_FreqEdits{};
    std::array<CXPButton*, kBands> m_BypassButtons{};
    CXPButton* m_AllBypassButton = nullptr;
    std::array<CBitmapSlider*, kBands> m_Sliders{};
    CNumSpin* m_OutputGainSpin = nullptr;
    CNumEdit* m_OutputGainEdit = nullptr;
    QComboBox* m_Release = nullptr;
    CNumSpin* m_AttackSpin = nullptr;
    CNumEdit* m_AttackEdit = nullptr;
    std::array<CFontStatic*, kBands> m_BandLabels{};
    CNumSpin* m_ThresholdSpin = nullptr;
    CNumEdit* m_ThresholdEdit = nullptr;
    QComboBox* m_LpFamily = nullptr;
    QComboBox* m_LpSlope = nullptr;
    QComboBox* m_HpFamily = nullptr;
    QComboBox* m_HpSlope = nullptr;
    CButtonRadio* m_AllBypassCheck = nullptr;
    std::array<CNumSpin*, kBands> m_GainSpins{};
    std::array<CNumSpin*, kBands> m_QSpins{};
    std::array<CNumEdit*, kBands> m_GainEdits{};
    std::array<CNumEdit*, kBands> m_QEdits{};
    CNumSpin* m_HpFreqSpin = nullptr;
    CNumEdit* m_HpFreqEdit = nullptr;
    CNumSpin* m_LpFreqSpin = nullptr;
    CNumEdit* m_LpFreqEdit = nullptr;

    // State.
    CKTV_OutData* m_pCurrent = nullptr;
    CKTV_OutData* m_pBound = nullptr; // the channel whose bands move the faders
    int m_HpFamilySel = 0;
    int m_HpSlopeSel = 0;
    int m_LpFamilySel = 0;
    int m_LpSlopeSel = 0;
    int m_AllOff = 0;
    QPointer<CFontStatic> m_HighlightedLabel;
    QPointer<CNumEdit> m_ActiveEdit;
    int m_EqMode = 0;
};

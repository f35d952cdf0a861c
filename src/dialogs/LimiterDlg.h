#pragma once

// The mix-matrix window: for each output channel CH1 to CH6 the level, 0 to 100, at which each of
// the twelve inputs is mixed into it, as 72 cells of a slider and a field that move together.
// Every change goes into the channel's low (inputs 0 to 7) or high (8 to 11) mix group, which the
// setter stamps for the transfer loop, and the main view's routing buttons follow.
//
// The window also carries three system values that go to the device with system sub-command 64;
// their controls are hidden. A value is sent only when it changed.
//
// Modeless and borderless over the main view, which opens at most one, reloads it when the mix
// levels change elsewhere and deletes it when the window reports that it closed; the window never
// deletes itself.

#include "ModelessSkinDlg.h"

#include <array>

class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CNumEdit;
class CNumSpin;
class CViewServices;

class CLimiterDlg : public CModelessSkinDlg
{
    Q_OBJECT

public:
    static constexpr int kOutputs = 6;
    static constexpr int kInputs = 12;
    static constexpr int kCells = kOutputs * kInputs;

    // Cell (o, i) has the ids base + 12 o + i.
    static constexpr int kSliderId = 2435;
    static constexpr int kFieldId = 2582;
    static constexpr int kSpinId = 2730;
    static constexpr int kCloseId = 2281;
    // The system values 0, 1 and 2: fields, spins, and the list that also sets value 2.
    static constexpr std::array<int, 3> kValueFieldIds{2390, 2391, 2392};
    static constexpr std::array<int, 3> kValueSpinIds{2393, 2394, 2395};
    static constexpr std::array<int, 3> kValueMaxima{48, 18, 5};
    static constexpr int kListId = 2398;
    static constexpr int kListNotifyId = 158;
    // The system sub-command that carries the three values.
    static constexpr int kSysPosition = 64;

    static constexpr int kChineseBackground = 737;
    static constexpr int kEnglishBackground = 777;
    static constexpr int kDragBandHeight = 30;

    explicit CLimiterDlg(QWidget* parent = nullptr);

    // Opens a window as the view's launcher does: a new window on the view's model for the current
    // channel, with the view as parent, 120 pixels right of the CH1 select button's left edge and
    // 25 below its bottom edge (centred over the view's window when it has no such button), as far
    // as it then lies wholly on that screen (moved the least way onto it otherwise), shown.
    // The view keeps the pointer (at most one window), calls LoadMatrix when the mix levels change
    // elsewhere and deletes the window when it reports that it closed.
    static CLimiterDlg* OpenFor(CViewServices* view);

    // The view's current channel; nothing in the window depends on it.
    void SetChannel(int channel) { m_nChannel = channel; }
    int GetChannel() const { return m_nChannel; }

    // Puts the model's 72 levels into the cells; writes and sends nothing.
    void LoadMatrix();
    // Writes the row of a slider into its channel's mix group and refreshes the routing buttons.
    void WriteRow(int sliderId);

    // ---- Handlers -------------------------------------------------------------------------------
    // A cell's field or spin (by its id) reported a change or a click.
    void OnCellChanged(int id);
    // The slider messages: wParam the slider's id; both answer 1.
    int OnSliderMoving(int sliderId);
    int OnSliderMoved(int sliderId);
    // A system value from its spin (Changed) or from its own field (Edited).
    void OnValue0Changed() { OnValueChanged(0, false); }
    void OnValue1Changed() { OnValueChanged(1, false); }
    void OnValue2Changed() { OnValueChanged(2, false); }
    void OnValue0Edited() { OnValueChanged(0, true); }
    void OnValue1Edited() { OnValueChanged(1, true); }
    void OnValue2Edited() { OnValueChanged(2, true); }
    // The list's pick: only the list's own notify id counts.
    void OnListSelect(int notifyId);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnInitDialog() override;
    void CreateControls() override;
    void OnValueChanged(int value, bool fromField);
    void StoreSystemValue(int value, int v);
    int CellOfField(const QObject* field) const;

    std::array<CNumEdit*, kCells> m_Fields{};
    std::array<CNumSpin*, kCells> m_Spins{};
    std::array<CBitmapSlider*, kCells> m_Sliders{};
    CComBoxBtn* m_List = nullptr;
    CBitButton* m_CloseButton = nullptr;
    std::array<CNumSpin*, 3> m_ValueSpins{};
    std::array<CNumEdit*, 3> m_ValueFields{};
    int m_nChannel = 0;
};

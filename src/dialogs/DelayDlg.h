#pragma once

// The delay window: each output channel's delay as a slider and three fields that show the same
// value in milliseconds, centimetres and inches; a link grid that joins channels into up to four
// groups whose members follow a change by the same amount; a distance mode in which the user
// enters how far each speaker is from the seat and the window derives the delays so that every
// speaker's sound arrives together; clear-all; and a car picture of the speaker positions.
//
// The window is modeless and borderless over the main view, which opens at most one and deletes
// it when the window reports that it closed; the window never deletes itself. It edits the model
// through the channel setters, which stamp each change for the transfer loop, and tells the view
// after every change of a delay or a distance. Links live only as long as the window.

#include "ModelessSkinDlg.h"

#include <QRect>

#include <array>
#include <cstdint>

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CFontStatic;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

class CDelayDlg : public CModelessSkinDlg
{
    Q_OBJECT

public:
    static constexpr int kChannels = 6;
    // Rows of the link grid; the rows of channels the device does not have take part in nothing.
    static constexpr int kLinkRows = 12;
    static constexpr int kLinkColumns = 6;
    // Columns 4 and 5 are hidden: four groups are offered.
    static constexpr int kShownLinkColumns = 4;

    // The three units of a row, in the order of its fields.
    enum Unit
    {
        kMs,
        kCm,
        kInch,
    };

    // Control ids, base + channel.
    static constexpr int kLabelId = 3082;
    static constexpr int kSliderId = 3040;
    static constexpr int kMsFieldId = 2970;
    static constexpr int kMsSpinId = 3055;
    static constexpr int kCmFieldId = 3027;
    static constexpr int kCmSpinId = 3002;
    static constexpr int kInchFieldId = 3068;
    static constexpr int kInchSpinId = 3015;
    static constexpr int kLinkButtonId = 2880; // + 6 row + column
    static constexpr int kCloseId = 3052;
    static constexpr int kDelayModeId = 22598;
    static constexpr int kDistanceModeId = 22599;
    static constexpr int kClearAllId = 22600;
    static constexpr int kFirstSpeakerId = 3100;
    static constexpr int kSpeakerButtons = 18;
    // The clear-row button of each channel row.
    static constexpr std::array<int, kChannels> kClearRowIds{2953, 2954, 2955, 2956, 2957, 2958};

    static constexpr int kEnglishBackground = 848;
    static constexpr int kChineseBackground = 947;
    // The top strip by which the window is dragged.
    static constexpr int kDragStripHeight = 30;

    explicit CDelayDlg(QWidget* parent = nullptr);

    // Opens a window as the view's launcher does: a new window on the view's model with the view
    // as parent, placed below the view's channel button CH1 and shown. The view keeps the pointer
    // (at most one window) and deletes the window when it reports that it closed.
    static CDelayDlg* OpenFor(CViewServices* view);

    // Where the view puts the window: the top-left corner 80 pixels left of the channel button's
    // left edge and at its bottom edge, in screen coordinates, with the window's size, as far as
    // the window then lies wholly on the button's screen; moved the least way onto it otherwise.
    QRect PlaceBelow(const QWidget* channelButton) const;

    // Enables the unit columns for the mode and shows every channel's values again.
    void RefreshRows();
    // Shows one channel's values again, from the channel.
    void RefreshRow(int channel);

    // ---- Handlers -------------------------------------------------------------------------------
    // A unit field or its spin reported a change (or a click into the field).
    void OnUnitFieldChanged(int channel, int unit);
    // The slider messages: wParam the slider's id; both answer 1.
    int OnSliderMoving(int sliderId);
    int OnSliderMoved(int sliderId);
    void OnLinkButton(int buttonId);
    void ClearLinkRow(int row);
    void RedrawLinkRow(int row);
    void OnDelayMode();
    void OnDistanceMode();
    void OnResetAll();
    void OnSpeakerButton(int buttonId);

    // A delay change of channel by delta steps reaches the other members of its group, each
    // clamped on its own; then the car picture lights the channel's speaker.
    void ApplyLinkedDelta(int channel, int delta);
    // Distance mode: channel's slider gave its distance; every delay follows.
    void DistancesToDelays(int channel);
    // Distance mode: channel's centimetre or inch spin gave its distance; every delay follows.
    void OnDistanceEdit(int channel, CNumSpin* source);

    void ShowSpeakerButtons();
    void RedrawSpeakerButtons();
    void RedrawChannelSpeaker(int channel);
    void HighlightChannelLabels(int code);

    // The icon of the car picture that shows a speaker-position code; 0 for none.
    static int SpeakerButtonForCode(int code);

    int IsDistanceMode() const { return m_bDistanceMode; }
    std::uint8_t LinkCell(int row, int column) const;

protected:
    bool event(QEvent* event) override;

private:
    struct Row
    {
        CFontStatic* label = nullptr;
        CBitmapSlider* slider = nullptr;
        std::array<CNumEdit*, 3> fields{};
        std::array<CNumSpin*, 3> spins{};
        std::array<CBitButton*, kLinkColumns> links{};
        CBitButton* clear = nullptr;
    };

    bool OnInitDialog() override;
    void CreateControls() override;
    void InitControls();
    void SetModeChecks();
    void EnableUnitColumns(int channel);
    // The distance change shared by the slider and the fields: every delay from the distances.
    void ApplyDistances();
    // The delay change shared by the slider messages.
    void ApplySliderDelay(int channel);
    void PostDelayChanged();
    CKTV_OutData* Channel(int channel) const;
    int SpeakerCode(int channel) const;
    CBtnPng* SpeakerButton(int buttonId) const;

    std::array<CBtnPng*, kSpeakerButtons> m_SpeakerButtons{};
    std::array<Row, kChannels> m_Rows{};
    CBitButton* m_CloseButton = nullptr;
    CBitButton* m_DelayModeButton = nullptr;
    CBitButton* m_DistanceModeButton = nullptr;
    CBitButton* m_ClearAllButton = nullptr;
    std::uint8_t DelayLinkMatrix[kLinkRows][kLinkColumns]{};
    int m_bDistanceMode = 0;
};

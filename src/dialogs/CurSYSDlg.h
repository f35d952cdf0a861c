#pragma once

// The small limiter dialog: for each output channel a limiter threshold, attack and release that
// write straight into the channel (which copies them to its link group and stamps them for the
// transfer loop), shown again on the channels of the same group; and an input-source list that
// changes nothing. Only the source label and list are shown: the limiter controls exist hidden.
//
// Modal. It loads nothing when it opens: the fields start at the bottom of their ranges and the
// release lists without a choice. Enter and Escape commit the field being edited and keep the
// dialog open; the caption's close box closes it, with every change already applied.

#include "SkinDialog.h"

#include <array>
#include <vector>

class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CSxGroupBox;
class QComboBox;

class CCurSYSDlg : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kChannels = 6;
    // Ids, base + channel.
    static constexpr int kGroupBoxId = 2297;
    static constexpr int kLimiterLabelId = 5600; // 5600 to 5605
    static constexpr int kSourceLabelId = 2061;
    static constexpr int kThresholdFieldId = 5620;
    static constexpr int kAttackFieldId = 5630;
    static constexpr int kReleaseListId = 5640;
    static constexpr int kThresholdSpinId = 5650;
    static constexpr int kAttackSpinId = 5660;
    static constexpr int kSourceListId = 2063;

    explicit CCurSYSDlg(QWidget* parent = nullptr);
    ~CCurSYSDlg() override;

    // The model root; output channel i is GetOutData(i). Set before the dialog runs.
    CKTV_Data* m_pData = nullptr;

    void SetLanguage();
    void InitControls();
    void ShowLinkedThreshold(int channel);
    void ShowLinkedAttack(int channel);
    void ShowLinkedRelease(int channel);
    // The source list as "AUX", "Hi.Level", "Phone", and "NULL" unless shortList.
    void FillSourceList(bool shortList);

    // ---- Handlers -------------------------------------------------------------------------------
    void OnThresholdChanged(int channel);
    void OnAttackChanged(int channel);
    void OnReleaseChanged(int channel);

private:
    void CreateControls();
    void OnInitDialog();
    CKTV_OutData* Channel(int channel) const;
    // The other channels of channel's model link group that the dialog shows.
    std::vector<int> Linked(int channel) const;

    std::array<CSxGroupBox*, kChannels> m_GroupBoxes{};
    std::array<CFontStatic*, kChannels> m_LimiterLabels{};
    CFontStatic* m_SourceLabel = nullptr;
    std::array<CNumSpin*, kChannels> m_ThresholdSpins{};
    std::array<CNumSpin*, kChannels> m_AttackSpins{};
    std::array<CNumEdit*, kChannels> m_ThresholdFields{};
    std::array<CNumEdit*, kChannels> m_AttackFields{};
    std::array<QComboBox*, kChannels> m_ReleaseLists{};
    QComboBox* m_SourceList = nullptr;
};

#pragma once

// How a channel joins a link group: copy the crossover and equaliser of a reference channel to
// the others, link the output level only, or link only (the join form); or, in the pair form,
// the copy direction of a left/right speaker pair. The caller sets the inputs, runs it, and on
// Accepted reads m_nOption and m_nRefChannel; the dialog changes neither the image nor the link
// tables. The warning texts name the channels affected, exactly as the device program worded
// them.

#include "InitOnShow.h"
#include "SkinDialog.h"

#include <QString>

#include <array>
#include <vector>

class CBitButton;
class CFontStatic;

class CCH_Link_Dlg : public CInitOnShow<CSkinDialog>
{
    Q_OBJECT

public:
    static constexpr int kConfirmId = 2418;
    static constexpr int kDeclineId = 2419;
    static constexpr std::array<int, 3> kOptionIds = {2420, 2421, 2422};
    static constexpr std::array<int, 6> kReferenceIds = {2423, 2424, 2425, 2427, 2428, 2429};
    static constexpr int kCopyNoteId = 2602;
    static constexpr int kLevelNoteId = 2610;

    explicit CCH_Link_Dlg(QWidget* parent = nullptr);

    // ---- Inputs, set before the run -------------------------------------------------------------
    int m_nGroup = 0;                   // the view link group the texts name
    int m_nChannel = 0;                 // the joining channel 0..5, shown in the title
    int m_bChoices = 1;                 // 1: the option (and, joining, reference) buttons are offered
    int m_nGroupMode = 0;               // the group's link mode, picks the note when there are no choices
    std::array<QString, 4> m_strOption; // option texts 0..3
    QString m_strSpare;                 // text of the spare label, empty unless set
    int m_nInitOption = 0;              // the option shown checked at the start
    int m_nForm = 0;                    // 1 join form, 0 pair form
    int m_nMemberGroup = 0;             // the group whose members get reference buttons
    // ---- Inputs and results ------------------------------------------------------------------
    int m_nRefChannel = 0; // the reference channel 0..5
    int m_nOption = 0;     // the option chosen 0..2
    // ---- Texts built from the inputs ---------------------------------------------------------
    QString m_strCopyNote;
    QString m_strLevelNote;

    // Sets the pictures, title and texts from the inputs and g_Language; exec() calls it.
    void OnInitDialog() override;
    void BuildLinkTexts();
    void BuildLevelTexts();

    CBitButton* Button(int id) const;
    CFontStatic* Label(int id) const;

private:
    void OnOption(int option);
    void OnReference(int channel);
    // The members of group m_nGroup in channel order.
    std::vector<int> Members() const;
    void ComposeNotes(const QString& list, const QString& others);
    void SetNotes();

    std::vector<CBitButton*> m_Buttons;
    std::vector<CFontStatic*> m_Labels;
};

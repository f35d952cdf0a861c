/*
 * Builds the channel-type question box: a fixed size in dialog units, three picture buttons and a
 * white question label on background picture 776, with the texts and button pictures chosen once
 * from g_Language. Each way out ends exec with a number the main view reads: "Default" through
 * accept, "Exit" through the overridden reject, "Empty" by calling done directly.
 */
#include "SPEKDlg.h"

#include "BitButton.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"

CSPEKDlg::CSPEKDlg(QWidget* parent) : CSkinDialog(parent)
{
    setFixedSize(DialogUnits::Size(187, 72));
    m_EmptyButton = new CBitButton(kEmptyButton, this);
    m_EmptyButton->move(DialogUnits::Point(69, 43));
    m_CancelButton = new CBitButton(kCancelButton, this);
    m_CancelButton->move(DialogUnits::Point(122, 43));
    m_DefaultButton = new CBitButton(kDefaultButton, this);
    m_DefaultButton->move(DialogUnits::Point(15, 43));
    m_Question = new CFontStatic(this);
    SetControlId(m_Question, kQuestionLabel);
    // The question is set in a 20-high font; the label spans the dialog so that it is read whole
    // (the template's 98 units would cut it).
    const QRect label = DialogUnits::Rect(47, 17, 98, 12);
    m_Question->setGeometry(8, label.y(), width() - 16, label.height());
    // Esc closes with IDCANCEL, as the close box does.
    SetKeyRule(KeyRule::Default);
    // accept ends exec with QDialog::Accepted, which is 1, the same as kDefaultButton.
    connect(m_DefaultButton, &QAbstractButton::clicked, this, &QDialog::accept);
    // Routed through reject so that this button, Esc and the close box all reach the override
    // below and give the same result.
    connect(m_CancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_EmptyButton, &QAbstractButton::clicked, this, [this] { done(kResultEmpty); });
    // Runs last because it fills the label and buttons created above.
    OnInitDialog();
}

void CSPEKDlg::OnInitDialog()
{
    SetBackground(kBackground);
    m_Question->SetFontSize(20);
    m_Question->SetTextColor(QColor(255, 255, 255));
    m_Question->SetText(g_Language != 0 ? QStringLiteral("是否清除通道类型?")
                                        : QStringLiteral("Clear all channel types?"));
    setWindowTitle(g_Language != 0 ? QStringLiteral("通道类型") : QStringLiteral("Channel Type"));
    const bool zh = g_Language != 0;
    // Each button gets the Chinese or the English pair of pictures, the second one passed twice,
    // and 0 for the last three slots.
    m_DefaultButton->SetBitmaps(zh ? 793 : 794, zh ? 795 : 796, zh ? 795 : 796, 0, 0, 0);
    m_EmptyButton->SetBitmaps(zh ? 801 : 802, zh ? 803 : 804, zh ? 803 : 804, 0, 0, 0);
    m_CancelButton->SetBitmaps(zh ? 797 : 798, zh ? 799 : 800, zh ? 799 : 800, 0, 0, 0);
}

void CSPEKDlg::reject()
{
    // Without this override QDialog::reject would end exec with 0 (Rejected) rather than 2.
    done(kCancelButton);
}

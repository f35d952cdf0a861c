/*
 * Builds a fixed dialog with a question, six radio buttons in one exclusive group, and OK and
 * Cancel, all in English; a click on a radio writes its index straight into m_nRefChannel.
 * OnInitDialog swaps in the Chinese texts when g_Language is nonzero and checks the radio for
 * m_nRefChannel, so the caller's preset is what opens selected.
 */
#include "All_Link_Dlg.h"

#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "ProgramFont.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace
{
const char* const kEnglishChoices[] = {
    "CH1.Front Left  be applied?", "CH2.Front Right be applied?", "CH3.Rear Left be applied?",
    "CH4.Rear Right be applied?",  "CH5.Center be applied?",      "CH6.Sub be applied?",
};
const char* const kChineseChoices[] = {
    "以CH1前左为基准?", "以CH2前右为基准?", "以CH3后左为基准?",
    "以CH4后右为基准?", "以CH5中置为基准?", "以CH6超低为基准?",
};
} // namespace

CAll_Link_Dlg::CAll_Link_Dlg(QWidget* parent) : CInitOnShow(parent)
{
    setFixedSize(DialogUnits::Size(187, 139));
    setFont(ProgramFont::ArialPoints(100));
    setWindowTitle(QStringLiteral("Grouping of all channel"));
    m_Question = new QLabel(QStringLiteral("Which channel data should be applied? "), this);
    m_Question->setGeometry(DialogUnits::Rect(10, 8, 170, 10));
    SetControlId(m_Question, 2277);
    auto* group = new QButtonGroup(this);
    for (int c = 0; c < 6; ++c)
    {
        m_Radios[c] = new QRadioButton(QString::fromLatin1(kEnglishChoices[c]), this);
        m_Radios[c]->setGeometry(DialogUnits::Rect(10, 22 + 15 * c, 170, 12));
        SetControlId(m_Radios[c], kRadioIds[c]);
        // The button's group id is its channel index, so idClicked hands the handler the channel
        // directly.
        group->addButton(m_Radios[c], c);
    }
    // Only clicks change the choice; setChecked in OnInitDialog emits no idClicked.
    connect(group, &QButtonGroup::idClicked, this, [this](int channel) { m_nRefChannel = channel; });
    m_Ok = new QPushButton(QStringLiteral("OK"), this);
    m_Ok->setGeometry(DialogUnits::Rect(67, 117, 50, 14));
    SetControlId(m_Ok, 1);
    m_Ok->setDefault(true);
    m_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_Cancel->setGeometry(DialogUnits::Rect(131, 117, 50, 14));
    SetControlId(m_Cancel, 2);
    connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAll_Link_Dlg::OnInitDialog()
{
    MarkInitialised();
    if (g_Language != 0)
    {
        for (int c = 0; c < 6; ++c)
            m_Radios[c]->setText(QString::fromUtf8(kChineseChoices[c]));
        m_Question->setText(QStringLiteral("选择哪个通道为基准?"));
        m_Ok->setText(QStringLiteral("确定"));
        m_Cancel->setText(QStringLiteral("取消"));
        setWindowTitle(QStringLiteral("整车联调"));
    }
    // An out-of-range preset is pulled into 0..5, so 9 becomes 5, before it indexes the six
    // radios.
    m_nRefChannel = std::clamp(m_nRefChannel, 0, 5);
    m_Radios[m_nRefChannel]->setChecked(true);
}

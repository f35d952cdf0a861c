#pragma once

// Which channel all six follow when the whole car is linked: six choices, OK and Cancel. On
// Accepted the caller reads m_nRefChannel.

#include "InitOnShow.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

class CAll_Link_Dlg : public CInitOnShow<QDialog>
{
    Q_OBJECT

public:
    static constexpr std::array<int, 6> kRadioIds = {2251, 2252, 2253, 2254, 2255, 2256};

    explicit CAll_Link_Dlg(QWidget* parent = nullptr);

    // The chosen channel 0..5; the one shown checked when the dialog opens.
    int m_nRefChannel = 0;

    // Texts in the language of the moment; exec() calls it.
    void OnInitDialog() override;

    QRadioButton* Radio(int channel) const { return m_Radios[channel]; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }
    QLabel* Question() const { return m_Question; }

private:
    QLabel* m_Question = nullptr;
    std::array<QRadioButton*, 6> m_Radios{};
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};

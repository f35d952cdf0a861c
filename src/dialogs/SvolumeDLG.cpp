#include "SvolumeDLG.h"

#include "BitmapSlider.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "KTV_Data.h"
#include "NumEdit.h"
#include "NumEditMode.h"
#include "NumSpin.h"
#include "ParameterRanges.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <mutex>

const std::array<CSvolumeDLG::Source, 5> CSvolumeDLG::kSources{{
    {0, 2596, 2597, 2594, 1}, // high-level input
    {1, 2226, 8651, 2595, 2}, // low-level (AUX) input
    {2, 2227, 8652, 2362, 4}, // Bluetooth
    {3, 2228, 8653, 2364, 3}, // optical input
    {4, 2229, 8654, 2363, 5}, // player/OTG
}};

namespace
{
constexpr std::array<int, 6> kSpinIds{2365, 2363, 2364, 2595, 2594, 2362};
constexpr std::array<int, 6> kSliderIds{8655, 8654, 8653, 8651, 2597, 8652};
constexpr std::array<int, 6> kEditIds{2230, 2229, 2228, 2226, 2596, 2227};
// The x of each column's field and fader, left to right, in dialog units.
constexpr std::array<int, 5> kColumnX{12, 48, 84, 119, 155};
// Enter moves the focus along the fields in the order of their ids.
constexpr std::array<int, 5> kEnterCycle{2596, 2226, 2227, 2228, 2229};

template <typename T> T* ById(const std::array<T*, 6>& controls, int id)
{
    for (T* control : controls)
        if (ControlId(control) == id)
            return control;
    return nullptr;
}
} // namespace

CSvolumeDLG::CSvolumeDLG(QWidget* parent) : CSkinDialog(parent)
{
    setFixedSize(DialogUnits::Size(185, 100));
    SetTabMovesFocus(false);
    for (std::size_t i = 0; i < 6; ++i)
    {
        m_Spins[i] = new CNumSpin(this);
        SetControlId(m_Spins[i], kSpinIds[i]);
        m_Spins[i]->hide();
        m_Sliders[i] = new CBitmapSlider(this);
        SetControlId(m_Sliders[i], kSliderIds[i]);
        m_Edits[i] = new CNumEdit(this);
        SetControlId(m_Edits[i], kEditIds[i]);
        m_Edits[i]->setAlignment(Qt::AlignCenter);
    }
    // The sixth set is hidden and disabled, and takes no part.
    for (QWidget* hidden : {static_cast<QWidget*>(m_Spins[0]), static_cast<QWidget*>(m_Sliders[0]),
                            static_cast<QWidget*>(m_Edits[0])})
    {
        hidden->hide();
        hidden->setEnabled(false);
    }
    for (std::size_t s = 0; s < kSources.size(); ++s)
    {
        const Source& source = kSources[s];
        m_SourceSpin[s] = ById(m_Spins, source.spinId);
        m_SourceSlider[s] = ById(m_Sliders, source.sliderId);
        m_SourceEdit[s] = ById(m_Edits, source.editId);
        const int x = kColumnX[static_cast<std::size_t>(source.column - 1)];
        m_SourceEdit[s]->setGeometry(DialogUnits::Rect(x, 26, 19, 12));
        // A placeholder: the fader takes the size of its pictures.
        m_SourceSlider[s]->setGeometry(DialogUnits::Rect(x, 38, 11, 11));
        connect(m_SourceEdit[s], &CNumEdit::Command, this, [this, s] { OnSourceEdited(s); });
        connect(m_SourceSpin[s], &CNumSpin::Command, this, [this, s] { OnSourceEdited(s); });
    }
    OnInitDialog();
}

void CSvolumeDLG::OnInitDialog()
{
    setWindowTitle(g_Language != 0 ? QStringLiteral("音源音量") : QStringLiteral("Source Volume"));
    SetBackground(ForLanguage(kBackgroundEn, kBackgroundZh));
    for (std::size_t s = 0; s < kSources.size(); ++s)
    {
        CNumSpin* spin = m_SourceSpin[s];
        CNumEdit* edit = m_SourceEdit[s];
        CBitmapSlider* slider = m_SourceSlider[s];
        spin->SetBuddy(edit);
        spin->SetRange32(0, kSourceVolumeMax);
        edit->SetScale(1.0);
        edit->SetOffset(60.0);
        edit->SetMode(NUMMODE_SCALED_INTEGER, QString());
        edit->setMaxLength(6);
        // A volume is a whole number: letters and signs typed or pasted are refused.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        slider->SetBitmapChannel(828, 829, false, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetBitmapThumb(218, 219, true, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetRange(0, kSourceVolumeMax, false);
        slider->SetMargin(4, 0, 0, 0);
        edit->SetBuddySlider(slider);
        slider->SetBuddyEdit(edit);
    }
    std::uint8_t volumes[5];
    {
        std::lock_guard lock(g_SendLock);
        std::copy(g_SourceVolumes, g_SourceVolumes + 5, volumes);
    }
    for (std::size_t s = 0; s < kSources.size(); ++s)
    {
        const int volume = volumes[kSources[s].volumeByte];
        m_SourceSpin[s]->SetPos(volume);
        m_SourceEdit[s]->SetValue(volume);
        m_SourceSlider[s]->SetValue(volume);
    }
}

void CSvolumeDLG::StoreVolume(std::size_t s, int volume)
{
    // The transfer thread packs these bytes; they change under its lock. Marked with the change
    // stamp, so a volume set while no device is ready is never sent later.
    std::lock_guard lock(g_SendLock);
    g_SourceVolumes[kSources[s].volumeByte] = static_cast<std::uint8_t>(volume);
    g_SourceVolumesChanged.Set(g_ChangeStamp);
}

void CSvolumeDLG::OnSliderMoved(int sliderId)
{
    for (std::size_t s = 0; s < kSources.size(); ++s)
    {
        if (kSources[s].sliderId != sliderId)
            continue;
        const int volume = m_SourceSlider[s]->GetValue();
        m_SourceSpin[s]->SetPos(volume);
        StoreVolume(s, volume);
        return;
    }
}

void CSvolumeDLG::OnSourceEdited(std::size_t s)
{
    const int volume = m_SourceSpin[s]->GetPos();
    m_SourceSlider[s]->SetValue(volume);
    std::uint8_t stored;
    {
        std::lock_guard lock(g_SendLock);
        stored = g_SourceVolumes[kSources[s].volumeByte];
    }
    // A press on the field reports it too; only a new value is a change.
    if (volume != stored)
        StoreVolume(s, volume);
}

bool CSvolumeDLG::event(QEvent* event)
{
    if (const UserMessageEvent* message = UserMessageEvent::From(event))
    {
        if (message->Is(UM_SLIDER_MOVED) || message->Is(UM_SLIDER_MOVING))
        {
            OnSliderMoved(static_cast<int>(message->GetWParam()));
            return true;
        }
    }
    return CSkinDialog::event(event);
}

void CSvolumeDLG::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter)
    {
        CSkinDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    const int focused = ControlId(focusWidget());
    for (std::size_t i = 0; i < kEnterCycle.size(); ++i)
    {
        if (kEnterCycle[i] != focused)
            continue;
        // Losing the focus makes the field commit a typed value.
        if (CNumEdit* next = ById(m_Edits, kEnterCycle[(i + 1) % kEnterCycle.size()]))
            next->setFocus(Qt::OtherFocusReason);
        return;
    }
}

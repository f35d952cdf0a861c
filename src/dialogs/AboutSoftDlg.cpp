#include "AboutSoftDlg.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"

namespace
{
// The labels use a 16-high font, wider than their places in the program's dialog units: the
// captions end where the values begin, the values run to the dialog's right edge, and the dialog
// is as wide as its picture so that a 16-character device text fits.
constexpr int kGap = 6;
constexpr int kLogoWidth = 143;

CFontStatic* MakeLabel(QWidget* parent, int id, const QRect& place)
{
    auto* label = new CFontStatic(parent);
    SetControlId(label, id);
    label->setGeometry(place);
    return label;
}
} // namespace

CAboutSoftDlg::CAboutSoftDlg(QWidget* parent) : CSkinDialog(parent)
{
    const QSize picture = ArtLibrary::Size(kBackground);
    const QSize area = DialogUnits::Size(234, 105);
    setFixedSize(std::max(area.width(), picture.width()), std::max(area.height(), picture.height()));
    SetKeyRule(KeyRule::Default);

    const QRect softwareValue = DialogUnits::Rect(162, 19, 68, 10);
    const QRect deviceValue = DialogUnits::Rect(162, 33, 69, 10);
    const int valueRight = width() - kGap;
    const auto caption = [&](const QRect& value)
    { return QRect(kLogoWidth, value.y(), value.x() - kGap - kLogoWidth, value.height()); };
    const auto valueArea = [&](const QRect& value)
    { return QRect(value.x(), value.y(), valueRight - value.x(), value.height()); };
    const auto line = [&](const QRect& place)
    { return QRect(kLogoWidth, place.y(), width() - kGap - kLogoWidth, place.height()); };

    m_SoftwareCaption = MakeLabel(this, kSoftwareCaption, caption(softwareValue));
    m_SpareLabel = MakeLabel(this, kSpareLabel, line(DialogUnits::Rect(129, 92, 75, 10)));
    m_DeviceCaption = MakeLabel(this, kDeviceCaption, caption(deviceValue));
    m_OwnerLine = MakeLabel(this, kOwnerLine, line(DialogUnits::Rect(96, 77, 137, 10)));
    m_SoftwareVersion = MakeLabel(this, kSoftwareVersion, valueArea(softwareValue));
    m_DeviceVersion = MakeLabel(this, kDeviceVersion, valueArea(deviceValue));
    m_SoftwareCaption->SetAlignRight(true);
    m_DeviceCaption->SetAlignRight(true);
    m_SoftwareVersion->SetAlignLeft(true);
    m_DeviceVersion->SetAlignLeft(true);

    m_SoftwareCaption->SetText(QStringLiteral("Software Version:"));
    m_DeviceCaption->SetText(QStringLiteral("Device Version:"));
    m_OwnerLine->SetText(QStringLiteral("Car audio DSP tuning software"));
    m_SoftwareVersion->SetText(QStringLiteral("Static"));
    m_DeviceVersion->SetText(QStringLiteral("Static"));
}

int CAboutSoftDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CAboutSoftDlg::OnInitDialog()
{
    SetBackground(kBackground);
    setWindowTitle(g_Language != 0 ? QStringLiteral("关于") : QStringLiteral("About"));
    for (CFontStatic* label :
         {m_SoftwareCaption, m_SpareLabel, m_DeviceCaption, m_OwnerLine, m_SoftwareVersion, m_DeviceVersion})
    {
        label->SetTextColor(QColor(255, 255, 255));
        label->SetFontSize(16);
    }
    m_SoftwareVersion->SetText(QString::fromLatin1(kSoftwareVersionText));
    m_DeviceVersion->SetText(m_strDeviceVersion);
}

/*
 * Builds six labels at fixed dialog-unit places, then on DoModal, or a direct OnInitDialog call,
 * sets the background, a title in the current language, white 16-size text and the two version
 * values before re-placing the labels with Layout. Layout has to run after the font and texts are
 * set because it measures the captions in their paint font. From the constructor's geometry it
 * keeps only each row's y and height.
 */
#include "AboutSoftDlg.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"

#include <QFontMetrics>

#include <algorithm>
#include <utility>

namespace
{
// The labels use a 16-high font, wider than their places in the program's dialog units: the
// captions stand right of the logo and end where the values begin, the values run to the dialog's
// right edge, and the dialog is as wide as its picture so that a 16-character device text fits.
constexpr int kGap = 6;
// Left edge of the captions in pixels, used as it is rather than converted from dialog units.
constexpr int kLogoRight = 150;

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
    // Each axis takes the larger of the 234 by 105 unit template and the background picture, so a
    // picture bigger than the template sets the size and is not clipped.
    const QSize picture = ArtLibrary::Size(kBackground);
    const QSize area = DialogUnits::Size(234, 105);
    setFixedSize(std::max(area.width(), picture.width()), std::max(area.height(), picture.height()));
    SetKeyRule(KeyRule::Default);

    m_SoftwareCaption = MakeLabel(this, kSoftwareCaption, DialogUnits::Rect(112, 19, 59, 10));
    m_SpareLabel = MakeLabel(this, kSpareLabel, DialogUnits::Rect(129, 92, 75, 10));
    m_DeviceCaption = MakeLabel(this, kDeviceCaption, DialogUnits::Rect(117, 33, 53, 10));
    m_OwnerLine = MakeLabel(this, kOwnerLine, DialogUnits::Rect(96, 77, 137, 10));
    m_SoftwareVersion = MakeLabel(this, kSoftwareVersion, DialogUnits::Rect(162, 19, 68, 10));
    m_DeviceVersion = MakeLabel(this, kDeviceVersion, DialogUnits::Rect(162, 33, 69, 10));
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

void CAboutSoftDlg::Layout()
{
    // Both captions share the wider one's painted width plus 2 pixels, so their right edges line
    // up.
    int captionWidth = 0;
    for (CFontStatic* caption : {m_SoftwareCaption, m_DeviceCaption})
        captionWidth =
            std::max(captionWidth, QFontMetrics(caption->PaintFont()).horizontalAdvance(caption->text()) + 2);
    const int captionLeft = kLogoRight;
    // Values start at template column 162 unless the captions need more room; a captionWidth of
    // 120 puts them at 150 + 120 + 6 = 276.
    const int valueLeft = std::max(DialogUnits::X(162), captionLeft + captionWidth + kGap);
    const int right = width() - kGap;
    for (auto [caption, value] :
         {std::pair{m_SoftwareCaption, m_SoftwareVersion}, {m_DeviceCaption, m_DeviceVersion}})
    {
        // Each caption ends a gap short of its value; both take the y and height the constructor
        // gave the value, so the rows stay aligned.
        caption->setGeometry(captionLeft, value->y(), valueLeft - kGap - captionLeft, value->height());
        value->setGeometry(valueLeft, value->y(), right - valueLeft, value->height());
    }
    for (CFontStatic* line : {m_OwnerLine, m_SpareLabel})
        line->setGeometry(captionLeft, line->y(), right - captionLeft, line->height());
}

int CAboutSoftDlg::DoModal()
{
    // Texts and layout are set before exec so they are in place when the dialog first shows.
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
    Layout();
}

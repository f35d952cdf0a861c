#pragma once

// The About box: the software version and the device version, in white over a logo picture.
// The caller sets m_strDeviceVersion before DoModal.

#include "SkinDialog.h"

#include <QString>

class CFontStatic;

class CAboutSoftDlg : public CSkinDialog
{
    Q_OBJECT

public:
    explicit CAboutSoftDlg(QWidget* parent = nullptr);
    int DoModal();

    QString m_strDeviceVersion;

    static constexpr int kSoftwareCaption = 2591;
    static constexpr int kSpareLabel = 2594;
    static constexpr int kDeviceCaption = 2592;
    static constexpr int kOwnerLine = 2593;
    static constexpr int kSoftwareVersion = 2595;
    static constexpr int kDeviceVersion = 2596;
    static constexpr int kBackground = 529;
    static constexpr const char* kSoftwareVersionText = "KVR-6-V1.0.9";

    // Runs the dialog's set-up as DoModal does; for callers that show it another way.
    void OnInitDialog();

private:
    // Places the labels for their texts in the labels' font.
    void Layout();

    CFontStatic* m_SoftwareCaption = nullptr;
    CFontStatic* m_SpareLabel = nullptr;
    CFontStatic* m_DeviceCaption = nullptr;
    CFontStatic* m_OwnerLine = nullptr;
    CFontStatic* m_SoftwareVersion = nullptr;
    CFontStatic* m_DeviceVersion = nullptr;
};

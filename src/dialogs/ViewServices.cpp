/*
 * Defines the dialogs' shared globals and the main view's service base. Most device calls go on to
 * the connection when one exists and do nothing otherwise. The destructor clears g_MainView only
 * if it still points at this view. ResetDialogsState puts the shared globals back to their start
 * values and reads the locale identifier from the system again. FormatDelay turns a delay count
 * into text, with the unit picked by g_DelayUnit and the unit name by g_Language.
 */
#include "ViewServices.h"

#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceUiState.h"
#include "KVR6Doc.h"
#include "NameField.h"
#include "NumberFormat.h"

#include <QCoreApplication>
#include <QLocale>

CViewServices* g_MainView = nullptr;
int g_CurrentChannel = 0;
int g_DelayUnit = 0;
int g_ProductMode = 1;
int g_SystemLcid = SystemLocaleIdentifier();

int SystemLocaleIdentifier()
{
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::Chinese)
        return locale.territory() == QLocale::Taiwan ? 1028 : 2052;
    return locale.language() == QLocale::English && locale.territory() == QLocale::UnitedKingdom ? 2057
                                                                                                 : 1033;
}

// Left out: g_MainView is the live view, which sets it (the main view at its initial update) and
// clears it when it goes (~CViewServices): it never outlives its view, and nulling it under a live
// one would cut the dialogs off from it. The print dialog's installed port (PrinterJob) belongs to
// whoever installed it, as the widgets' seams do.
void ResetDialogsState()
{
    ResetDeviceUiState();
    g_CurrentChannel = 0;
    g_DelayUnit = 0;
    g_ProductMode = 1;
    g_SystemLcid = SystemLocaleIdentifier();
}

CViewServices::CViewServices(QWidget* parent)
    : QWidget(parent), m_FirmwareSettings(QCoreApplication::applicationDirPath())
{
}

CViewServices::~CViewServices()
{
    // Only the registered view clears the pointer, so destroying any other instance leaves the
    // live view's registration in place.
    if (g_MainView == this)
        g_MainView = nullptr;
}

CKTV_Data* CViewServices::GetModel()
{
    CKVR6Doc* document = GetDocument();
    // Null when there is no document; callers must check before using the data.
    return document != nullptr ? &document->GetData() : nullptr;
}

void CViewServices::DownloadPreset(int preset, int packFirst)
{
    if (CDeviceConnection* link = Connection())
        link->DownloadPreset(preset, packFirst);
}

void CViewServices::UploadPreset(int preset)
{
    if (CDeviceConnection* link = Connection())
        link->UploadPreset(preset);
}

void CViewServices::DownloadAll()
{
    if (CDeviceConnection* link = Connection())
        link->DownloadAll();
}

void CViewServices::SendCommand(int subCommand, int value)
{
    if (CDeviceConnection* link = Connection())
        link->SendCommand(subCommand, value);
}

void CViewServices::MuteLinkGroup(int channel, int mute)
{
    if (CDeviceConnection* link = Connection())
        link->MuteLinkGroup(channel, mute);
}

void CViewServices::MuteAroundSend(int channel, int /*ignored*/)
{
    // The second argument is not used, and the link always receives false.
    if (CDeviceConnection* link = Connection())
        link->MuteAroundSend(channel, false);
}

void CViewServices::GroupSendHook(int /*phase*/) {}

void CViewServices::ShowCurrentPresetName()
{
    // The fixed kPresetNameBytes bytes of the current preset's name go through GbkToUtf8 before
    // they become a QString.
    ShowWholePresetName(
        QString::fromStdString(GbkToUtf8(BytesToString(g_CurrentPreset.name, kPresetNameBytes))));
}

QString CViewServices::FormatDelay(int delay)
{
    // A delay of 480 gives 10 ms, which shows as 10 with 3 decimals and "MS". In inches it is 10 ×
    // 0.346 × 3.28 × 12 = 136.1856, shown with 2 decimals. In centimetres it is 346, shown with 2
    // decimals.
    const double ms = delay / 48.0;
    const bool zh = g_Language != 0;
    switch (g_DelayUnit)
    {
    case 0:
        return QString::fromStdString(FormatFixed(ms, 3)) +
               (zh ? QStringLiteral("毫秒") : QStringLiteral("MS"));
    case 1:
        return QString::fromStdString(FormatFixed(ms * 0.346 * 3.28 * 12, 2)) +
               (zh ? QStringLiteral("英寸") : QStringLiteral("INCH"));
    case 2:
        return QString::fromStdString(FormatFixed(ms * 0.346 * 100, 2)) +
               (zh ? QStringLiteral("厘米") : QStringLiteral("CM"));
    default:
        // Any other value of g_DelayUnit gives an empty string.
        return {};
    }
}

void CViewServices::SetConnectButtonBitmap(bool connected)
{
    // Only records the state in m_bConnected, which the save dialog checks before an all-presets
    // save.
    m_bConnected = connected ? 1 : 0;
}

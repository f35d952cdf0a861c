/*
 * Builds the table of program-wide values that the reset tests read and dirty. Each entry has a
 * name, a reader that turns the value into text, and a dirtier that overwrites it. Window pointers
 * are dirtied to point into a DirtyWindows the caller owns, fonts and colours are set to fixed
 * values, and plain values go through BytesEntry. AppTestMain.cpp uses AppStateTable(nullptr) only
 * for reading, to record the start values.
 */
#pragma once

// Every program-wide value, those of the windows' layers after the device layer's and the
// model's, for the tests of the resets (StartState.h).

#include "DeviceStateTable.h"
#include "EnTabCtrl.h"
#include "GradientProgressCtrl.h"
#include "KVR6App.h"
#include "KVR6View.h"
#include "LanguageSource.h"
#include "PresetSlotTargets.h"
#include "TransparentStatic.h"
#include "UpgradeDlg.h"
#include "ViewServices.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

// What the dirtied window pointers point at, alive while the test runs.
struct DirtyWindows
{
    // Both preset dialog pointers are pointed at this one object; the readers compare addresses
    // only, so plain objects are enough.
    QObject presetDialog;
    QWidget manager;
    CGradientProgressCtrl bar;
    CTransparentStatic label;
};

// The reader gives the pointer's address as decimal text, and the dirtier points it at target().
// The pointer is held by reference, so it must outlive the table.
template <typename T>
StateEntry PointerEntry(std::string name, QPointer<T>& pointer, std::function<T*()> target)
{
    return {std::move(name),
            [&pointer] { return std::to_string(reinterpret_cast<std::uintptr_t>(pointer.data())); },
            [&pointer, target] { pointer = target(); }};
}

inline StateEntry FontEntry(std::string name, QFont& font)
{
    // The reader gives the font's full description string, and the dirtier sets a fixed family at
    // size 3. The trailing true is the same flag the kStartUpSets entries carry.
    return {std::move(name), [&font] { return font.toString().toStdString(); },
            [&font] { font = QFont(QStringLiteral("Left Behind"), 3); }, true};
}

// Whether the controls read English and Chinese as g_Language says: "EZ" when they follow it.
inline std::string LanguageSourceReading()
{
    // g_Language is set to 0 and then to 1, the source is asked each time whether it reports
    // Chinese, and g_Language is then put back, so reading changes nothing. A source that ignores
    // g_Language reads EE or ZZ.
    const int language = g_Language;
    std::string reading;
    for (int shown : {0, 1})
    {
        g_Language = shown;
        reading += LanguageSource::IsChinese() ? 'Z' : 'E';
    }
    g_Language = language;
    return reading;
}

// windows: the targets of the dirtied pointers; null for a table that is only read.
inline StateTable AppStateTable(DirtyWindows* windows)
{
    // The app entries come after the device table's. With windows null only the readers may run,
    // because the pointer dirtiers dereference it for their targets.
    StateTable table = DeviceStateTable();
    constexpr bool kStartUpSets = true;
    // The dialog brush reads as its HexArgb name, alpha included; the tab look reads as its flag
    // number and is dirtied by turning the custom look on with 31.
    Append(table,
           {
               PointerEntry<QObject>("g_PresetLoadDlg", g_PresetLoadDlg,
                                     [windows] { return &windows->presetDialog; }),
               PointerEntry<QObject>("g_PresetSaveDlg", g_PresetSaveDlg,
                                     [windows] { return &windows->presetDialog; }),
               PointerEntry<QWidget>("g_ProgramDlg", g_ProgramDlg, [windows] { return &windows->manager; }),
               {"the language source", LanguageSourceReading, [] { LanguageSource::Set([] { return 1; }); },
                kStartUpSets},
               {"the tab frames' look", [] { return std::to_string(CEnTabCtrl::LookFlags()); },
                [] { CEnTabCtrl::EnableCustomLook(true, 31); }},
               PointerEntry<CGradientProgressCtrl>("g_UpgradeProgressBar", g_UpgradeProgressBar,
                                                   [windows] { return &windows->bar; }),
               PointerEntry<CTransparentStatic>("g_UpgradeStatusLabel", g_UpgradeStatusLabel,
                                                [windows] { return &windows->label; }),
               BytesEntry("g_CurrentChannel", g_CurrentChannel),
               BytesEntry("g_DelayUnit", g_DelayUnit),
               BytesEntry("g_ProductMode", g_ProductMode),
               BytesEntry("g_SystemLcid", g_SystemLcid),
               BytesEntry("g_PerfFrequency", g_PerfFrequency, kStartUpSets),
               FontEntry("g_Font12", g_Font12),
               FontEntry("g_Font14", g_Font14),
               FontEntry("g_Font16", g_Font16),
               FontEntry("g_Font18", g_Font18),
               {"g_DialogBrush", [] { return g_DialogBrush.name(QColor::HexArgb).toStdString(); },
                [] { g_DialogBrush = QColor(1, 2, 3); }, kStartUpSets},
               BytesEntry("g_CurrentPage", g_CurrentPage),
               BytesEntry("g_CurveVisible", g_CurveVisible),
           });
    return table;
}

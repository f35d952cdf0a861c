#pragma once

// The preset quick-select popup: a small borderless window under the main view's button 8805
// with four buttons for the device's presets 1 to 4 ("Pop", "Jazz", "Rock", "Dance"); a click
// opens a menu that loads, stores or deletes that preset. It is dragged by its top band and
// closes when it loses activation (unless an operation of its own is running) or by its close
// button, which asks the main view to close it. Every way of closing goes through Close: the
// view's pointer is cleared first, then the window goes, once.

#include "SkinDialog.h"

#include <array>

class CBitButton;
class CViewServices;

class CSourceChangeDlg : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kCloseButtonId = 2393;
    static constexpr int kBackground = 401;
    // The top band that drags the popup, in pixels.
    static constexpr int kDragBandHeight = 30;
    // Menu commands of preset k (1..4): load 697 + 3k, save 698 + 3k, delete 699 + 3k.
    static constexpr int kFirstMenuCommand = 700;

    explicit CSourceChangeDlg(QWidget* parent = nullptr);

    void SetView(CViewServices* view) { m_pView = view; }
    // The background picture's size: the opener sizes the popup with them.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    void OnInitDialog();
    // The one way the popup closes: the view forgets it, the window hides and is deleted later.
    // Safe to call more than once.
    void Close();
    bool IsClosing() const { return m_bClosing; }

    void OnPresetButton(int preset);
    void OnMenuCommand(int command);
    void LoadPreset(int preset);
    void SavePreset(int preset);
    void DeletePreset(int preset);
    void OnActivate(bool active);

    // Preset k (1..4) is button 2388 + k.
    CBitButton* PresetButton(int preset) const;
    CBitButton* CloseButton() const { return m_CloseButton; }
    bool IsBusy() const { return m_bBusy != 0; }

protected:
    bool event(QEvent* event) override;

private:
    CViewServices* m_pView = nullptr;
    // 2391, 2389, 2390, 2392, 2393, as the template lists them.
    std::array<CBitButton*, 4> m_PresetButtons{};
    CBitButton* m_CloseButton = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_bBusy = 0;
    bool m_bClosing = false;
};

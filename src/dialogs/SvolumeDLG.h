#pragma once

// The source-volume dialog: the volumes 0 to 100 of the device's five input sources (high-level
// input, low-level AUX input, Bluetooth, optical input, player/OTG), each a field with its fader.
// Every change goes at once into bytes 0 to 4 of g_SourceVolumes and marks them for sending; the
// transfer loop's change scan sends them (sub-command 149). There is no OK or Cancel: however the
// dialog closes, the volumes stay.
//
// The source names are part of the background picture. The optical column stands left of the
// Bluetooth column although its byte comes after it.

#include "SkinDialog.h"

#include <array>

class CBitmapSlider;
class CNumEdit;
class CNumSpin;
class CViewServices;

class CSvolumeDLG : public CSkinDialog
{
    Q_OBJECT

public:
    explicit CSvolumeDLG(QWidget* parent = nullptr);

    // The owning view; the dialog does not use it.
    void SetView(CViewServices* view) { m_pView = view; }
    int DoModal() { return exec(); }

    // One live source: its byte of g_SourceVolumes and its three controls.
    struct Source
    {
        int volumeByte;
        int editId;
        int sliderId;
        int spinId;
        int column; // 1..5, left to right
    };
    static const std::array<Source, 5> kSources;
    static constexpr int kHiddenEdit = 2230;
    static constexpr int kHiddenSlider = 8655;
    static constexpr int kHiddenSpin = 2365;
    static constexpr int kBackgroundEn = 826;
    static constexpr int kBackgroundZh = 825;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    // UM_SLIDER_MOVED and UM_SLIDER_MOVING of the slider sliderId.
    void OnSliderMoved(int sliderId);
    // The edit or spin of source index s (in kSources) reported a value.
    void OnSourceEdited(std::size_t s);
    void StoreVolume(std::size_t s, int volume);

    CViewServices* m_pView = nullptr;
    // Spins 2365, 2363, 2364, 2595, 2594, 2362; sliders 8655, 8654, 8653, 8651, 2597, 8652;
    // edits 2230, 2229, 2228, 2226, 2596, 2227 (the first of each is the hidden sixth set).
    std::array<CNumSpin*, 6> m_Spins{};
    std::array<CBitmapSlider*, 6> m_Sliders{};
    std::array<CNumEdit*, 6> m_Edits{};
    // The controls of each live source, in the order of kSources.
    std::array<CNumSpin*, 5> m_SourceSpin{};
    std::array<CBitmapSlider*, 5> m_SourceSlider{};
    std::array<CNumEdit*, 5> m_SourceEdit{};
};

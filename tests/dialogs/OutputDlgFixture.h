#pragma once

// The output editor as the main view holds it: created in the view's tab frame 1368, with the
// view's real response graph 1000, all-bypass button 2388 and mode button 2306, over a real
// connection to the simulated amplifier. The amplifier starts with known values on CH1 to CH3 so
// that every edit has a known frame to expect.

#include "DialogTestView.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ButtonRadio.h"
#include "ChannelLinks.h"
#include "ControlId.h"
#include "DialogUnits.h"
#include "EnTabCtrl.h"
#include "FStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MessageSink.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputDlg.h"
#include "ScriptedPorts.h"
#include "SimImage.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "XPButton.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace outputtest
{

constexpr int kBand = 4;      // band 5 of CH1: 1000 Hz, +6.0 dB, bandwidth step 30
constexpr int kFlatBand = 10; // band 11 of CH1: 2000 Hz, bypassed at 0 dB
constexpr std::uint8_t kWrite = 0xB3;
constexpr std::uint8_t kRequest = 0xB4;
constexpr std::uint8_t kTypeOutput = 3;
constexpr std::uint8_t kTypeSystem = 4;
constexpr std::uint8_t kStatusPoll = 3;
constexpr std::size_t kBlockBytes = 296;

using Bytes = std::vector<std::uint8_t>;

inline void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// A band's eight bytes as the device keeps them: frequency, gain word (code + 400, 600 for off),
// bandwidth step, slope, type.
inline Bytes BandBytes(int hz, int gainWord, int bandwidthStep, int slope = 0, int type = 0)
{
    Bytes b(8);
    PutWord(&b[0], hz);
    PutWord(&b[2], gainWord);
    PutWord(&b[4], bandwidthStep);
    b[6] = static_cast<std::uint8_t>(slope);
    b[7] = static_cast<std::uint8_t>(type);
    return b;
}

inline Bytes CrossoverBytes(int hpHz, int hpFamily, int hpSlope, int lpHz, int lpFamily, int lpSlope)
{
    Bytes b(8);
    PutWord(&b[0], hpHz);
    b[2] = static_cast<std::uint8_t>(hpFamily);
    b[3] = static_cast<std::uint8_t>(hpSlope);
    PutWord(&b[4], lpHz);
    b[6] = static_cast<std::uint8_t>(lpFamily);
    b[7] = static_cast<std::uint8_t>(lpSlope);
    return b;
}

inline bool IsWrite(const SimFrame& f)
{
    return f.kind == kWrite;
}

inline bool IsPoll(const SimFrame& f)
{
    return f.kind == kRequest && f.type == kTypeSystem && f.channel == kStatusPoll;
}

// Hands the graph's band changes to the panel, as the main view's UM_GRAPH_CHANGED handler does.
class GraphListener : public QObject
{
public:
    COutputDlg* panel = nullptr;
    std::vector<int> codes;

    bool event(QEvent* event) override
    {
        if (const UserMessageEvent* m = UserMessageEvent::From(event, UM_GRAPH_CHANGED))
        {
            const int code = static_cast<int>(m->GetWParam());
            codes.push_back(code);
            if (panel != nullptr && code >= 0 && code < COutputDlg::kBands)
                panel->UpdateBandFromGraph(code);
            return true;
        }
        return QObject::event(event);
    }
};

class OutputDlgFixture : public testing::Test
{
public:
    void SetUp() override
    {
        SetMessageSink([this](const std::string& text) { modelMessages.push_back(text); });
        view.resize(DialogUnits::Size(852, 377));
        graph = new CFStatic(&view);
        graph->setGeometry(12, 12, 761, 330);
        allBypass = new CBitButton(2388, &view);
        allBypass->setGeometry(DialogUnits::Rect(87, 359, 30, 12));
        eqMode = new CXPButton(2306, &view);
        eqMode->setGeometry(DialogUnits::Rect(120, 359, 30, 12));
        frame = new CEnTabCtrl(&view);
        frame->SetBkgndColor(QColor(227, 228, 238));
        frame->SetDrawMode(2);
        frame->setGeometry(DialogUnits::Rect(150, 243, 700, 134));
        view.graph = graph;
        view.allBypass = allBypass;
        view.eqMode = eqMode;
        view.outputFrame = frame;

        // As the view builds it: create in the tab frame, prepare, hide, fill the frame.
        panel = std::make_unique<COutputDlg>();
        panel->Create(view.OutputFrame());
        panel->InitControls();
        panel->Show(COutputDlg::kHide);
        panel->setGeometry(frame->rect());
        panel->SetLanguage();
        panel->m_pView = &view;
        panel->m_pData = view.GetModel();

        graph->AttachData(view.GetModel());
        graph->SelectOutputChannel(0);
        graph->SetNotifyWnd(&listener);
        listener.panel = panel.get();

        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    void TearDown() override
    {
        panel.reset();
        EXPECT_TRUE(modelMessages.empty()) << modelMessages.front();
        SetMessageSink(nullptr);
    }

    // The crossover, limiter and output-gain controls lie outside the frame, which shows none of
    // them; a test of their handlers first lets the frame hold the whole panel.
    void FrameTheWholePanel()
    {
        frame->resize(DialogUnits::Size(1006, 336, COutputDlg::kUnits));
        panel->setGeometry(frame->rect());
    }

    // The device's live preset: CH1 band 5 at 1000 Hz +6 dB (step 30), band 11 bypassed at
    // 2000 Hz, high-pass 80 Hz Linkwitz-Riley 24 dB/oct, low-pass 8000 Hz Butterworth 24 dB/oct,
    // limiter threshold 250 (-5 dBu), attack 20 (14 ms), release 2, output gain 50 (-10 dB);
    // CH2 band 5 at 1050 Hz +19 dB, CH3 band 5 at 19950 Hz +1.5 dB.
    void WriteDeviceImage()
    {
        SimPresetImage image = view.amp.Image(0);
        auto band = [&](int channel, int i, const Bytes& bytes)
        {
            std::copy(bytes.begin(), bytes.end(),
                      image.begin() + static_cast<long>(simimage::OutputOffset(channel) + 8 * i));
        };
        band(0, kBand, BandBytes(1000, 660, 30));
        band(0, kFlatBand, BandBytes(2000, 600, 14));
        band(1, kBand, BandBytes(1050, 790, 40));
        band(2, kBand, BandBytes(19950, 615, 20));
        std::uint8_t* ch1 = image.data() + simimage::OutputOffset(0);
        const Bytes crossover = CrossoverBytes(80, 0, 3, 8000, 2, 3);
        std::copy(crossover.begin(), crossover.end(), ch1 + 256);
        PutWord(ch1 + 288, 250);
        ch1[290] = 20;
        ch1[291] = 2;
        PutWord(ch1 + 250, 50);
        view.amp.SetImage(0, image);
        deviceCh1.assign(ch1, ch1 + simimage::kOutputBytes);
    }

    // Connects, reads the device and shows CH1 as the view does after the read.
    void Connect()
    {
        WriteDeviceImage();
        ASSERT_TRUE(view.ConnectAndRead());
        g_CurrentChannel = 0;
        panel->LoadChannel();
        panel->Show(COutputDlg::kShow);
        graph->Redraw(-1);
        view.MarkFrames();
    }

    CKTV_OutData& Out(int channel) { return *view.GetModel()->GetOutData(channel); }
    CFilter& Band(int channel, int i) { return *Out(channel).GetBand(i); }

    // The writes the amplifier got since the mark, once the link is quiet again: at least
    // `expected` of them and a status poll after the last (polls go out only when nothing waits).
    std::vector<SimFrame> Writes(std::size_t expected)
    {
        std::vector<SimFrame> writes;
        view.PumpUntil(
            [&]
            {
                writes.clear();
                bool pollAfter = false;
                for (const SimFrame& f : view.FramesSinceMark())
                {
                    if (IsWrite(f))
                    {
                        writes.push_back(f);
                        pollAfter = false;
                    }
                    else if (IsPoll(f))
                    {
                        pollAfter = true;
                    }
                }
                return writes.size() >= expected && pollAfter;
            });
        return writes;
    }

    // Types into a field as a user does: focus, select all, type (an empty text deletes).
    void Type(CNumEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }
    // Enter commits: a band field moves the focus to the next field, any other field gives the
    // focus to the panel.
    void TypeAndEnter(CNumEdit* field, const QString& text)
    {
        Type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    void KeyInto(QWidget* control, int key)
    {
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(control, static_cast<Qt::Key>(key));
        QApplication::processEvents();
    }
    void Choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
        QApplication::processEvents();
    }
    static int FocusId() { return ControlId(QApplication::focusWidget()); }

    ScriptedMessageBoxes boxes;
    DialogTestView view;
    CFStatic* graph = nullptr;
    CBitButton* allBypass = nullptr;
    CXPButton* eqMode = nullptr;
    CEnTabCtrl* frame = nullptr;
    GraphListener listener;
    std::unique_ptr<COutputDlg> panel;
    std::vector<std::string> modelMessages;
    Bytes deviceCh1; // CH1's record as the device held it at the start
};

} // namespace outputtest

// The editors' part of the gallery: the response graph with a shaped channel, the delay window
// with delays, links and a lit speaker, and the output editor with a shaped equaliser, in the
// main view's frame and at its whole size, in both languages.

#include "MixDelayTestSupport.h"
#include "OutputDlgFixture.h"

#include "DataDefine.h"
#include "DelayDlg.h"
#include "DialogTestSupport.h"
#include "FStatic.h"
#include "FontStatic.h"
#include "GalleryFolder.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ModelState.h"
#include "ShapedChannel.h"

#include <QTest>

#include <memory>

namespace
{
using namespace outputtest;

TEST(EditorGallery, TheGraphWithAShapedChannel)
{
    ResetModelState();
    auto model = std::make_unique<CKTV_Data>();
    model->LoadPresetImage(g_CurrentPreset, 0);
    model->ClearChangeStamps(0);
    QWidget host;
    host.resize(781, 350);
    auto* graph = new CFStatic(&host);
    graph->setGeometry(0, 0, 761, 330);
    graph->AttachData(model.get());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    graph->SelectOutputChannel(1);
    CKTV_OutData& ch = *model->GetOutData(1);
    ShapeChannel(ch);
    for (int language : {0, 1})
    {
        g_Language = language;
        graph->Redraw(-1);
        SaveToGallery(*graph, language ? QStringLiteral("graph_zh") : QStringLiteral("graph_en"));
    }
    g_Language = 0;
    ResetModelState();
}

TEST(EditorGallery, TheDelayWindowWithDelaysLinksAndALitSpeaker)
{
    const int codes[6] = {4, 10, 14, 17, 19, 24};
    for (int i = 0; i < 6; ++i)
        g_SystemBlock[kSysSpeakerCodes + i] = static_cast<std::uint8_t>(codes[i]);
    MessageTestView view;
    for (const int language : {0, 1})
    {
        g_Language = language;
        for (int i = 0; i < 6; ++i)
            view.GetModel()->GetOutData(i)->SetDelay(96 * i);
        CDelayDlg dlg;
        dlg.SetView(&view);
        dlg.m_pData = view.GetModel();
        ASSERT_TRUE(dlg.Create(&view));
        ASSERT_TRUE(ShowActive(&dlg));
        dlg.OnLinkButton(CDelayDlg::kLinkButtonId + 0);
        dlg.OnLinkButton(CDelayDlg::kLinkButtonId + 6);
        dlg.OnSpeakerButton(3103);
        SaveToGallery(dlg, language ? QStringLiteral("delay_zh") : QStringLiteral("delay_en"));
    }
    g_Language = 0;
}

class OutputEditorGallery : public OutputDlgFixture
{
};

TEST_F(OutputEditorGallery, AShapedEqualiserInTheFrameAndWhole)
{
    // A channel with a shaped equaliser: a few bands raised and cut, one bypassed.
    const int gains[COutputDlg::kBands] = {200, 230, 260, 250, 220, 200, 180, 150, 170, 200, 200,
                                           240, 280, 300, 260, 200, 190, 160, 200, 210, 230, 250,
                                           200, 200, 170, 150, 200, 220, 240, 260, 200};
    for (int i = 0; i < COutputDlg::kBands; ++i)
        Band(0, i).SetGainStep(gains[i]);
    Band(0, 12).SetBypass(1);
    Out(0).GetHPFilter()->SetFrequency(80, 0);
    Out(0).GetLPFilter()->SetFrequency(16000, 0);
    g_CurrentChannel = 0;
    panel->LoadChannel();
    panel->Show(COutputDlg::kShow);
    panel->HighlightBandLabel(13, 1);
    panel->SetActiveEdit(13, 2, 1);
    for (int language : {0, 1})
    {
        g_Language = language;
        panel->SetLanguage();
        QApplication::processEvents();
        // What the main view shows: the panel in its tab frame.
        SaveToGallery(*frame, InLanguage(QStringLiteral("output_frame")));
        // The whole panel at its template size, every control in its place.
        const QRect frameInTheView = frame->geometry();
        FrameTheWholePanel();
        SaveToGallery(*panel, InLanguage(QStringLiteral("output")));
        frame->setGeometry(frameInTheView);
        panel->setGeometry(frame->rect());
    }
    g_Language = 0;
}

} // namespace

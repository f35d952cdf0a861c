// The main window's part of the gallery: the whole window of a tuned amplifier in both
// languages, the progress popup over it during a batch, and the high-pass slope list open in both
// languages.

#include "MainViewFixture.h"

#include "ComBoxBtn.h"
#include "DropListBox.h"
#include "DropWnd.h"
#include "GalleryFolder.h"
#include "MyProgressCtrl.h"

#include <QPainter>

namespace
{
class MainWindowGallery : public MainViewFixture
{
protected:
    // The window with every top-level window of the program over it at its place.
    QImage Shot(QWidget* popup = nullptr) const
    {
        QImage image = frame->grab().toImage();
        QPainter painter(&image);
        for (QWidget* over : {static_cast<QWidget*>(g_TransferDlg), popup})
        {
            if (over != nullptr && over->isVisible())
                painter.drawImage(over->pos() - frame->pos(), over->grab().toImage());
        }
        return image;
    }
};
} // namespace

TEST_F(MainWindowGallery, BothLanguagesAndTheProgressPopup)
{
    // A tuned amplifier, so that the window shows real values.
    SimSystemBlock system = amp.SystemBlock();
    system[2] = 54;    // master volume -6 dB
    system[8 + 0] = 1; // CH1 front left tweeter
    system[8 + 1] = 7; // CH2 front right tweeter
    system[8 + 2] = 3; // CH3 front left woofer
    system[8 + 3] = 9;
    system[8 + 4] = 24;
    system[8 + 5] = 21;
    amp.SetSystemBlock(system);
    SimPresetImage live = amp.Image(0);
    const int gains[] = {52, 50, 58, 57, 60, 44};
    for (int c = 0; c < 6; ++c)
        live[simimage::OutputOffset(c) + 250] = static_cast<std::uint8_t>(gains[c]);
    live[simimage::OutputOffset(1) + 248] = 0; // CH2 muted
    live[simimage::OutputOffset(3) + 249] = 1; // CH4 inverted
    amp.SetImage(0, live);
    OpenAndRead();
    g_CurveVisible[1] = g_CurveVisible[2] = 1;
    view->RefreshAll();

    SaveToGallery(Shot(), QStringLiteral("main_en"));
    view->OnLanguageMenu();
    SaveToGallery(Shot(), QStringLiteral("main_zh"));
    view->OnLanguageMenu();

    view->ShowTransferPopup(54, 1);
    g_TransferDlg->Progress()->SetPos(21);
    QApplication::processEvents();
    ASSERT_TRUE(g_TransferDlg->isVisible());
    SaveToGallery(Shot(), QStringLiteral("main_popup"));
    view->HideTransferPopup();
}

TEST_F(MainWindowGallery, TheHighPassSlopeListOpenInBothLanguages)
{
    OpenAndRead();
    for (const char* language : {"en", "zh"})
    {
        auto* slope = At<CComBoxBtn>(5511);
        QTest::mouseClick(slope, Qt::LeftButton, {}, slope->rect().center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(slope->Popup()));
        SaveToGallery(Shot(slope->Popup()), QStringLiteral("main_slopes_%1").arg(language));
        QTest::keyClick(slope->List(), Qt::Key_Escape);
        view->OnLanguageMenu();
    }
}

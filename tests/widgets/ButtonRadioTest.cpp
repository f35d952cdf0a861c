/*
 * Checks CButtonRadio in its two kinds on the fixture's host window. The host colour must show
 * beside the mark and text, and SetTextColor must change both GetTextColor and the painted ink.
 * Clicks must make radios of one parent exclusive, while a check box toggles on its own. Every
 * button comes from MakeRadio.
 */
#include "ButtonRadio.h"
#include "WidgetTest.h"

#include <QTest>

namespace
{

class ButtonRadioTest : public WidgetTest
{
protected:
    // Makes a shown button owned by host at x 20. It is 40 pixels wider than its size hint, so
    // each grab has a margin to the right of the text.
    CButtonRadio* MakeRadio(CButtonRadio::Kind kind, const QString& text, int y)
    {
        auto* radio = new CButtonRadio(kind, &host);
        radio->setText(text);
        radio->move(20, y);
        radio->resize(radio->sizeHint() + QSize(40, 0));
        radio->show();
        return radio;
    }
};

TEST_F(ButtonRadioTest, TheBackgroundShowsAroundTheMarkAndText)
{
    CButtonRadio* radio = MakeRadio(CButtonRadio::kRadio, QStringLiteral("Store data to PC"), 20);
    const QImage image = Grab(radio);
    // Two pixels in from the right edge lies in that 40-pixel margin, one row in from both the top
    // and the bottom, where only background can show.
    EXPECT_EQ(QColor(image.pixel(image.width() - 2, 1)), kHostColour);
    EXPECT_EQ(QColor(image.pixel(image.width() - 2, image.height() - 2)), kHostColour);
}

TEST_F(ButtonRadioTest, TheTextTakesTheOwnersColourAtTheNextPaint)
{
    CButtonRadio* radio = MakeRadio(CButtonRadio::kCheckBox, QStringLiteral("Bypass all"), 20);
    const QColor green(0, 255, 0);
    EXPECT_EQ(InkCount(Grab(radio), green), 0);
    radio->SetTextColor(green);
    EXPECT_EQ(radio->GetTextColor(), green);
    EXPECT_GT(TextInk(Grab(radio), green), 0);
}

TEST_F(ButtonRadioTest, RadiosOfOneParentAreExclusiveCheckBoxesAreNot)
{
    CButtonRadio* first = MakeRadio(CButtonRadio::kRadio, QStringLiteral("Recall all data from PC"), 20);
    CButtonRadio* second = MakeRadio(CButtonRadio::kRadio, QStringLiteral("Recall data from PC"), 50);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, first->height() / 2));
    EXPECT_TRUE(first->isChecked());
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, second->height() / 2));
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());

    CButtonRadio* box = MakeRadio(CButtonRadio::kCheckBox, QStringLiteral("Bypass all"), 80);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    // The second click unchecks the box. The radio named second stays checked, so the check box
    // joins no radio group.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(second->isChecked());
}

} // namespace

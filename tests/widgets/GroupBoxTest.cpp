/*
 * Tests CSxGroupBox: where the title breaks the top line for each alignment, how a disabled box
 * paints, which defaults replace invalid settings, and which pens each frame type uses. MakeBox
 * gives a 300 by 120 box whose two line colours and title colour are distinct, so pixels and ink
 * counts in a grabbed image show which pen drew them.
 */
#include "SxGroupBox.h"
#include "WidgetTest.h"

#include <QFontMetrics>

namespace
{

class GroupBoxTest : public WidgetTest
{
protected:
    CSxGroupBox* MakeBox(const QString& title)
    {
        auto* box = new CSxGroupBox(&host, title);
        box->setGeometry(20, 20, 300, 120);
        box->SetLineColors(QColor(250, 0, 0), QColor(0, 0, 250), false);
        box->SetTitleColor(QColor(255, 255, 0), false);
        box->show();
        return box;
    }
};

// Compares one pixel exactly against the colour, ignoring alpha, so it tests pixels of a grabbed
// image.
bool IsLine(const QImage& image, int x, int y, const QColor& colour)
{
    return image.pixel(x, y) == colour.rgb();
}

TEST_F(GroupBoxTest, ACentredTitleBreaksTheTopLineExactlyUnderIt)
{
    CSxGroupBox* box = MakeBox(QStringLiteral("Hex File"));
    box->SetAlignment(CSxGroupBox::kAlignCentre);
    const int titleWidth = QFontMetrics(box->TitleFont()).horizontalAdvance(QStringLiteral("Hex File"));
    const auto [gapLeft, gapRight] = box->TitleGap();
    // Worked example: a 60-pixel-wide title gives a gap from (300 − 60) / 2 = 120 to 180.
    EXPECT_EQ(gapLeft, (300 - titleWidth) / 2);
    EXPECT_EQ(gapRight, gapLeft + titleWidth);

    const QImage image = Grab(box);
    const int y = box->TopLineY();
    EXPECT_EQ(y, QFontMetrics(box->font()).height() / 2 - 1);
    const QColor first(250, 0, 0);
    // The scans start at x 1 and stop before x 299, leaving out the end pixels of the line.
    for (int x = 1; x < gapLeft; ++x)
        EXPECT_TRUE(IsLine(image, x, y, first)) << "x " << x;
    for (int x = gapRight + 1; x < 299; ++x)
        EXPECT_TRUE(IsLine(image, x, y, first)) << "x " << x;
    for (int x = gapLeft + 1; x < gapRight; ++x)
        EXPECT_FALSE(IsLine(image, x, y, first)) << "x " << x;
    EXPECT_GT(TextInk(image, QColor(255, 255, 0)), 0);
}

TEST_F(GroupBoxTest, LeftAndRightTitlesSitAtTheirInset)
{
    CSxGroupBox* box = MakeBox(QStringLiteral("Input"));
    const int width = QFontMetrics(box->TitleFont()).horizontalAdvance(QStringLiteral("Input"));
    // A left title starts 8 pixels in. After right alignment with offset 12 and a 40-pixel title,
    // the gap runs from 248 to 288.
    EXPECT_EQ(box->TitleGap(), std::make_pair(8, 8 + width));
    box->SetAlignment(CSxGroupBox::kAlignRight);
    box->SetTitleOffsets(12, 0);
    EXPECT_EQ(box->TitleGap(), std::make_pair(300 - 12 - width, 300 - 12));
}

TEST_F(GroupBoxTest, DisablingRemovesTheTitleAndUsesTheShadowColours)
{
    CSxGroupBox* box = MakeBox(QStringLiteral("Hex File"));
    box->setEnabled(false);
    const QImage image = Grab(box);
    // A disabled box draws neither the title nor the first line colour.
    EXPECT_EQ(InkCount(image, QColor(255, 255, 0)), 0);
    EXPECT_EQ(InkCount(image, QColor(250, 0, 0)), 0);
    const QColor shadow = box->palette().color(QPalette::Active, QPalette::Dark);
    EXPECT_TRUE(IsLine(image, 2, box->TopLineY(), shadow));
    // The shadow colour is checked on the top line and, at x 0, on the left edge halfway down.
    EXPECT_TRUE(IsLine(image, 0, 60, shadow));
}

TEST_F(GroupBoxTest, InvalidSettingsFallBackToTheDefaults)
{
    CSxGroupBox* box = MakeBox(QString());
    box->SetAlignment(0x400);
    EXPECT_EQ(box->GetAlignment(), CSxGroupBox::kAlignLeft);
    box->SetFrameType(CSxGroupBox::kFlat);
    EXPECT_EQ(box->GetFrameType(), CSxGroupBox::kFlat);
    // An unknown frame type gives kEtched rather than keeping the flat type set just before.
    box->SetFrameType(7);
    EXPECT_EQ(box->GetFrameType(), CSxGroupBox::kEtched);
    // Invalid colours fall back to the palette's Dark and Light roles.
    box->SetLineColors(QColor(), QColor(), true);
    QColor first;
    QColor second;
    box->GetLineColors(&first, &second);
    EXPECT_EQ(first, box->palette().color(QPalette::Active, QPalette::Dark));
    EXPECT_EQ(second, box->palette().color(QPalette::Active, QPalette::Light));
}

TEST_F(GroupBoxTest, FlatAndDoubleFramesUseTheirPens)
{
    CSxGroupBox* box = MakeBox(QStringLiteral("Hex File"));
    box->SetFrameType(CSxGroupBox::kFlat);
    EXPECT_EQ(InkCount(Grab(box), QColor(0, 0, 250)), 0) << "a flat frame has one pen";
    box->SetFrameType(CSxGroupBox::kDouble);
    EXPECT_GT(InkCount(Grab(box), QColor(0, 0, 250)), 0);
    // Refresh returns the frame type to kEtched.
    box->Refresh();
    EXPECT_EQ(box->GetFrameType(), CSxGroupBox::kEtched);
}

} // namespace

/*
 * Checks the level lamp CSLamp, the gradient bar CGradientProgressCtrl and the picture bar
 * CMyProgressCtrl. Lamp tests set a level, read BarEnd, Peak, PeakColumn and ColumnColor, and
 * compare the middle row of a grab with them; per these tests the peak drops by one on the draw
 * after each SetLevel. Bar tests cover range and position handling, the filled extent, the
 * percentage text in both languages chosen through LanguageSource, and the tooltip offered when
 * that text is cut. The last test sets a picture bar's position from another thread and expects
 * the repaint once the main thread processes events.
 */
#include "ArtLibrary.h"
#include "GradientProgressCtrl.h"
#include "LanguageSource.h"
#include "MyProgressCtrl.h"
#include "ParamName.h"
#include "SLamp.h"
#include "WidgetTest.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <string>
#include <thread>

namespace
{

// Colour of an unlit lamp column.
const QColor kLampDark(41, 41, 49);

class MetersTest : public WidgetTest
{
protected:
    // Init is called only after the geometry is set and the lamp shown.
    CSLamp* MakeLamp(int width)
    {
        auto* lamp = new CSLamp(&host);
        lamp->setGeometry(0, 0, width, 8);
        lamp->show();
        lamp->Init();
        return lamp;
    }
    CGradientProgressCtrl* MakeBar(int width = 210)
    {
        auto* bar = new CGradientProgressCtrl(&host);
        bar->setGeometry(0, 50, width, 12);
        bar->show();
        return bar;
    }
    // Lit columns of a lamp picture, read from its middle row.
    static int LastLitColumn(const QImage& image)
    {
        // Row 4 is the middle of the 8-high lamp; the result stays -1 when no column is lit.
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            last = QColor(image.pixel(x, 4)) != kLampDark ? x : last;
        return last;
    }
};

// barEnd is the last lit column expected on a 72-wide lamp for the level.
struct LampCase
{
    int level;
    int barEnd;
};

class LampLevels : public MetersTest, public testing::WithParamInterface<LampCase>
{
};

TEST_P(LampLevels, A72PixelLampLightsItsColumns)
{
    CSLamp* lamp = MakeLamp(72);
    lamp->SetLevel(GetParam().level);
    EXPECT_EQ(lamp->BarEnd(), GetParam().barEnd);
    const QImage image = Grab(lamp);
    for (int x = 0; x <= GetParam().barEnd; ++x)
        EXPECT_EQ(QColor(image.pixel(x, 4)), lamp->ColumnColor(x)) << "x " << x;
}

// Per these cases level 10 lights up to column 12, levels of 40 and above fill all 72 columns, and
// levels of 4 and below light only column 0.
INSTANTIATE_TEST_SUITE_P(Levels, LampLevels,
                         testing::Values(LampCase{10, 12}, LampCase{40, 71}, LampCase{55, 71}, LampCase{4, 0},
                                         LampCase{1, 0}, LampCase{3, 0}, LampCase{0, 0}, LampCase{-7, 0}),
                         NameBy(
                             [](const LampCase& c)
                             {
                                 // gtest names may hold only letters, digits and underscores, so
                                 // -7 becomes LevelMinus7.
                                 return std::string(c.level < 0 ? "LevelMinus" : "Level") +
                                        std::to_string(c.level < 0 ? -c.level : c.level);
                             }));

// 55 is held at 40 for the bar, but the peak keeps 55 less one for the draw, and its marker sits
// in the last column.
TEST_F(MetersTest, TheLevelIsHeldBetween4And40ButThePeakIsNot)
{
    CSLamp* lamp = MakeLamp(72);
    lamp->SetLevel(55);
    EXPECT_EQ(lamp->Level(), 40);
    EXPECT_EQ(lamp->Peak(), 54) << "55, lowered by the draw";
    EXPECT_EQ(lamp->PeakColumn(), 71);
}

// At 30 the marker is at column 50; at 10 the peak falls to 28 and the marker to 48, lit in its
// own column colour, while the bar ends at 12, so columns 13 and 49 stay dark. A level of 35 then
// lifts the peak to 34.
TEST_F(MetersTest, ThePeakFallsOneLevelPerDrawUntilAHigherLevelCatchesIt)
{
    CSLamp* lamp = MakeLamp(72);
    lamp->SetLevel(30);
    // That draw showed the marker at trunc(26 x 2); the next shows it at trunc(25 x 2).
    EXPECT_EQ(lamp->Peak(), 29);
    EXPECT_EQ(lamp->PeakColumn(), 50);
    lamp->SetLevel(10);
    EXPECT_EQ(lamp->Peak(), 28);
    const std::optional<int> marker = lamp->PeakColumn();
    ASSERT_EQ(marker, 48);
    const QImage image = Grab(lamp);
    EXPECT_EQ(QColor(image.pixel(48, 4)), lamp->ColumnColor(48));
    EXPECT_EQ(QColor(image.pixel(49, 4)), kLampDark);
    EXPECT_EQ(QColor(image.pixel(13, 4)), kLampDark);
    lamp->SetLevel(35);
    EXPECT_EQ(lamp->Peak(), 34);
}

// Level 0 zeroes the peak and removes the marker, leaving only column 0 lit.
TEST_F(MetersTest, LevelZeroRemovesThePeakMarker)
{
    CSLamp* lamp = MakeLamp(72);
    lamp->SetLevel(30);
    lamp->SetLevel(0);
    EXPECT_EQ(lamp->Peak(), 0);
    EXPECT_FALSE(lamp->PeakColumn().has_value());
    EXPECT_EQ(LastLitColumn(Grab(lamp)), 0);
}

// At level 3 the marker column is negative, so nothing past column 0 shows.
TEST_F(MetersTest, APeakBelowTheScaleLiesOutOfSight)
{
    CSLamp* lamp = MakeLamp(72);
    lamp->SetLevel(3);
    EXPECT_LT(*lamp->PeakColumn(), 0);
    EXPECT_EQ(LastLitColumn(Grab(lamp)), 0);
}

// On a 510-wide lamp the colour goes from green to yellow over the first 255 columns and then
// towards red; the 72-wide lamp is yellow at column 36, so the ramp scales with the width.
TEST_F(MetersTest, LampColoursRunFromGreenThroughYellowToRed)
{
    CSLamp* lamp = MakeLamp(510);
    EXPECT_EQ(lamp->ColumnColor(0), QColor(0, 255, 0));
    EXPECT_EQ(lamp->ColumnColor(255), QColor(255, 255, 0));
    EXPECT_EQ(lamp->ColumnColor(509), QColor(255, 1, 0));
    CSLamp* narrow = MakeLamp(72);
    EXPECT_EQ(narrow->ColumnColor(36), QColor(255, 255, 0));
    CSLamp* wide = MakeLamp(600);
    EXPECT_EQ(wide->ColumnColor(599), QColor(255, 0, 0)) << "wider than the scale stays red";
}

// The lamp is never shown and has no area; BarEnd -1 and no marker show that nothing was laid out,
// and SetLevel must still return normally.
TEST_F(MetersTest, ALampWithoutAnAreaDrawsNothingAndSurvives)
{
    auto* lamp = new CSLamp(&host);
    lamp->resize(0, 0);
    lamp->Init();
    lamp->SetLevel(20);
    EXPECT_EQ(lamp->BarEnd(), -1);
    EXPECT_FALSE(lamp->PeakColumn().has_value());
}

// Position 0 leaves all 2520 pixels white; full starts at (113, 210, 49) at column 0. Half fills
// 106 columns rather than the exact 105, and column 106 is already white.
TEST_F(MetersTest, GradientBarEmptyFullAndHalf)
{
    CGradientProgressCtrl* bar = MakeBar(210);
    QImage image = Grab(bar);
    EXPECT_EQ(InkCount(image, Qt::white), 210 * 12) << "position 0 of 0..100 is all white";

    bar->SetPos(100);
    image = Grab(bar);
    EXPECT_EQ(QColor(image.pixel(0, 6)), QColor(113, 210, 49));
    EXPECT_EQ(QColor(image.pixel(209, 6)), bar->BandColor(209));
    EXPECT_EQ(bar->BandColor(209), QColor(1, 1, 254)) << "nearly the end colour";
    EXPECT_EQ(bar->FilledExtent(), 210);

    bar->SetPos(50);
    image = Grab(bar);
    EXPECT_EQ(bar->FilledExtent(), 106) << "ends on the band edge beyond the exact fill";
    EXPECT_EQ(QColor(image.pixel(50, 6)), bar->BandColor(50));
    EXPECT_EQ(QColor(image.pixel(105, 6)), bar->BandColor(105));
    EXPECT_EQ(QColor(image.pixel(106, 6)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(200, 6)), QColor(Qt::white));
}

// Above the upper bound the position is clamped, but below the lower bound it is kept as given;
// SetRange moves the position to the new lower bound, and StepIt returns the position it had
// before stepping.
TEST_F(MetersTest, GradientBarRangeAndPosition)
{
    CGradientProgressCtrl* bar = MakeBar();
    EXPECT_EQ(bar->SetPos(150), 0);
    EXPECT_EQ(bar->GetPos(), 100) << "limited to the upper bound";
    bar->SetPos(-20);
    EXPECT_EQ(bar->GetPos(), -20) << "nothing is done at the lower end";
    bar->SetRange(10, 42);
    EXPECT_EQ(bar->GetPos(), 10);
    EXPECT_EQ(bar->GetRangeUpper(), 42);
    bar->SetStep(20);
    EXPECT_EQ(bar->StepIt(), 10);
    EXPECT_EQ(bar->GetPos(), 30);
    bar->StepIt();
    EXPECT_EQ(bar->GetPos(), 42) << "a step stops at the upper bound";
}

// A range of zero width, and one whose lower bound exceeds the upper, give no fill and 0 percent,
// and grabbing such a bar must complete.
TEST_F(MetersTest, GradientBarWithAnEmptyRangeIsEmpty)
{
    CGradientProgressCtrl* bar = MakeBar();
    bar->EnableText(true);
    bar->SetRange(5, 5);
    bar->SetPos(5);
    EXPECT_EQ(bar->FilledExtent(), 0);
    EXPECT_EQ(bar->Text(), QStringLiteral("Complete   0 %"));
    Grab(bar);
    bar->SetRange(9, 3);
    bar->SetPos(3);
    EXPECT_EQ(bar->FilledExtent(), 0);
}

struct TextCase
{
    int lower;
    int upper;
    int position;
    bool chinese;
    const char* text;
};

class GradientBarText : public MetersTest, public testing::WithParamInterface<TextCase>
{
};

// The callback given to LanguageSource::Set returns 1 for the Chinese cases; the text stays empty
// until EnableText.
TEST_P(GradientBarText, ShowsCompleteAndThePercentage)
{
    const TextCase& text = GetParam();
    LanguageSource::Set([&] { return text.chinese ? 1 : 0; });
    CGradientProgressCtrl* bar = MakeBar();
    bar->SetRange(text.lower, text.upper);
    bar->SetPos(text.position);
    EXPECT_EQ(bar->Text(), QString()) << "off by default";
    bar->EnableText(true);
    EXPECT_EQ(bar->Text(), QString::fromUtf8(text.text));
}

// The percentage is rounded and right-aligned in three places: 1 of 3 gives 33, 2 of 3 gives 67,
// and 20 in 10..30 gives 50.
INSTANTIATE_TEST_SUITE_P(
    Percentages, GradientBarText,
    testing::Values(TextCase{0, 100, 50, false, "Complete  50 %"},
                    TextCase{0, 100, 100, false, "Complete 100 %"},
                    TextCase{0, 100, 5, false, "Complete   5 %"}, TextCase{0, 3, 1, false, "Complete  33 %"},
                    TextCase{0, 3, 2, false, "Complete  67 %"}, TextCase{10, 30, 20, false, "Complete  50 %"},
                    TextCase{0, 42, 42, true, "已完成 100 %"}, TextCase{0, 100, 0, true, "已完成   0 %"}),
    NameBy(
        [](const TextCase& c)
        {
            return "From" + std::to_string(c.lower) + "To" + std::to_string(c.upper) + "At" +
                   std::to_string(c.position) + (c.chinese ? "_Chinese" : "_English");
        }));

// The fill is measured from the lower bound: 150 in 100..200 is half, the same 106 columns as 50
// in 0..100.
TEST_F(MetersTest, GradientBarFillFollowsTheSpanFromTheLowerBound)
{
    CGradientProgressCtrl* bar = MakeBar(210);
    bar->SetRange(100, 200);
    bar->SetPos(150);
    EXPECT_EQ(bar->FilledExtent(), 106);
}

TEST_F(MetersTest, GradientBarTextIsPainted)
{
    CGradientProgressCtrl* bar = MakeBar(210);
    bar->SetPos(50);
    const QImage plain = Grab(bar);
    bar->EnableText(true);
    const QImage lettered = Grab(bar);
    // Dark pixels in the white, unfilled half are the lettering.
    auto darkInEmptyHalf = [](const QImage& image)
    {
        // Counting starts at column 106, the first white column at position 50.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 106; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(darkInEmptyHalf(plain), 0);
    EXPECT_GT(darkInEmptyHalf(lettered), 0);
}

struct CutTextCase
{
    const char* name;
    int width;
    int position;
    bool chinese;
    const char* tip; // "" when the bar shows its text whole
};

class GradientBarCutText : public MetersTest, public testing::WithParamInterface<CutTextCase>
{
};

// A bar too short for its text shows it cut and, as every control that draws a fitted text,
// offers the whole text where the pointer rests; a bar that holds it whole offers nothing.
TEST_P(GradientBarCutText, OffersTheWholeTextWhereThePointerRestsWhenItIsCut)
{
    const CutTextCase& c = GetParam();
    LanguageSource::Set([&] { return c.chinese ? 1 : 0; });
    CGradientProgressCtrl* bar = MakeBar(c.width);
    bar->SetPos(c.position);
    bar->EnableText(true);
    Grab(bar);
    const auto tipShown = [bar]
    {
        const QPoint at = bar->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &help);
        // The text is read only while a tip is visible, so a bar that ignores the help event gives
        // an empty string.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Both the stored tooltip and the tip actually shown must equal the whole text, or be empty
    // for a wide bar.
    EXPECT_EQ(bar->toolTip().toStdString(), c.tip);
    EXPECT_EQ(tipShown().toStdString(), c.tip);
    // Hidden so that a visible tip does not carry into the next case.
    QToolTip::hideText();
    // Wide enough again, the bar shows the text whole and offers nothing.
    bar->resize(400, bar->height());
    // The grab paints the bar at its new width, after which the tooltip must be empty.
    Grab(bar);
    EXPECT_EQ(bar->toolTip().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Widths, GradientBarCutText,
                         testing::Values(CutTextCase{"Narrow", 40, 50, false, "Complete  50 %"},
                                         CutTextCase{"NarrowFull", 40, 100, false, "Complete 100 %"},
                                         CutTextCase{"NarrowChinese", 30, 42, true, "已完成  42 %"},
                                         CutTextCase{"Wide", 210, 50, false, ""},
                                         CutTextCase{"WideChinese", 210, 100, true, ""}),
                         NameBy([](const CutTextCase& c) { return std::string(c.name); }));

class BitmapBar : public MetersTest
{
protected:
    // Pictures 411 and 410 from ArtLibrary are given as background and fill; 300 pixels wide over
    // 0..100.
    CMyProgressCtrl* MakeBitmapBar()
    {
        auto* bar = new CMyProgressCtrl(&host);
        bar->SetBkBitmap(411);
        bar->SetFillBitmap(410);
        bar->setGeometry(0, 100, 300, 18);
        bar->setRange(0, 100);
        bar->show();
        return bar;
    }
};

// Position 50 fills 150 of 300 pixels; left of that the fill picture shows and right of it the
// background. The last check proves the two pictures differ at the sample point, so the first two
// checks can tell them apart.
TEST_F(BitmapBar, ShowsTheFillPictureCutToThePosition)
{
    CMyProgressCtrl* bar = MakeBitmapBar();
    bar->SetPos(50);
    EXPECT_EQ(bar->FillWidth(), 150);
    const QImage image = Grab(bar);
    const QImage fill = ArtLibrary::Image(410);
    const QImage background = ArtLibrary::Image(411);
    EXPECT_EQ(QColor(image.pixel(100, 9)), QColor(fill.pixel(100, 9)));
    EXPECT_EQ(QColor(image.pixel(200, 9)), QColor(background.pixel(200, 9)));
    EXPECT_NE(QColor(fill.pixel(100, 9)), QColor(background.pixel(100, 9)));
}

// Positions outside the range clamp the fill to 0..300, an empty range fills nothing, and the
// final grab must paint without failing.
TEST_F(BitmapBar, NeverDrawsPastItsFillPicture)
{
    CMyProgressCtrl* bar = MakeBitmapBar();
    bar->SetPos(250);
    EXPECT_EQ(bar->FillWidth(), 300);
    bar->SetPos(-5);
    EXPECT_EQ(bar->FillWidth(), 0);
    bar->setRange(0, 0);
    bar->SetPos(1);
    EXPECT_EQ(bar->FillWidth(), 0) << "an empty range";
    Grab(bar);
}

// SetPos runs on a worker thread; the value can be read at once, and processing events on the main
// thread must bring the repaint. Reset must succeed and return the position to 0.
TEST_F(BitmapBar, PositionFromAnotherThreadRepaintsOnTheBarsOwn)
{
    CMyProgressCtrl* bar = MakeBitmapBar();
    std::thread transfer([bar] { bar->SetPos(25); });
    transfer.join();
    EXPECT_EQ(bar->GetPos(), 25);
    QCoreApplication::processEvents();
    EXPECT_EQ(QColor(Grab(bar).pixel(60, 9)), QColor(ArtLibrary::Image(410).pixel(60, 9)));
    EXPECT_TRUE(bar->Reset());
    EXPECT_EQ(bar->GetPos(), 0);
}

} // namespace

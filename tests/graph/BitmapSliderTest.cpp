/*
 * Tests a bitmap slider against its pixels, its paints and the messages it posts to its parent.
 * Each fixture test puts the slider in a recording host beside a line edit that holds the focus.
 * It gives the slider a 20 x 200 channel, a 20 x 20 thumb keyed on its corner pixel and the range
 * 0 to 60, then clears the recorded messages. Tests drive the slider by keys, wheel, mouse and a
 * posted message and check its position, its pixel mapping and the UM_SLIDER_MOVING and
 * UM_SLIDER_MOVED messages. A second suite loads each window's fader art and checks that its thumb
 * fits and travels on its track.
 */
#include "BitmapSlider.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "MessageRecorder.h"
#include "PaintRecorder.h"
#include "PostUserMessage.h"
#include "UserMessages.h"

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kSliderId = 1207;
// Distinct opaque colours, so that pixel checks tell channel, thumb and keyed corner apart.
const QColor kChannel(40, 40, 40);
const QColor kThumb(250, 120, 0);
const QColor kKey(255, 0, 255);

// A channel of 20 x 200 and a thumb of 20 x 20 whose corner pixel is the transparent colour.
QImage Filled(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage ThumbImage()
{
    QImage image = Filled(20, 20, kThumb);
    image.setPixel(0, 0, kKey.rgb());
    return image;
}

class BitmapSliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(300, 300);
        // To the right of the slider, which spans x 0 to 19, so that the line edit never covers
        // it; it takes the focus so that the slider starts unfocused and a press makes it gain
        // focus.
        elsewhere->setGeometry(100, 10, 80, 20);
        SetControlId(slider, kSliderId);
        slider->SetChannelImages(Filled(20, 200, kChannel), QImage(), false, 0, 0, 0);
        slider->SetThumbImages(ThumbImage(), QImage(), true, CBitmapSlider::kColourFromPixel, 0, 0);
        slider->SetRange(0, 60, true);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        elsewhere->setFocus();
        QCoreApplication::processEvents();
        // Setup's own events may post messages; clearing here leaves each test only those it
        // causes.
        host.messages.clear();
    }

    // The messages posted so far, once the event loop has delivered them.
    std::vector<RecordedMessage> Posted(int waitMs = 0)
    {
        // Waiting lets the slider's timers fire before posted events are delivered.
        QTest::qWait(waitMs);
        QCoreApplication::processEvents();
        return host.messages;
    }
    // The messages once at least `count` have arrived: timers may fire late on a loaded machine.
    std::vector<RecordedMessage> PostedAtLeast(std::size_t count)
    {
        (void)QTest::qWaitFor([&] { return host.messages.size() >= count; }, 5000);
        // The wait may time out; the caller's comparison then reports the shortfall.
        return Posted();
    }
    static RecordedMessage Message(const UserMessage& m, int position)
    {
        // wParam is the slider's control id and lParam its position, so a message at position 31
        // is compared as (name, number, 1207, 31).
        return {std::string(m.name), m.Number(), kSliderId, position, nullptr};
    }
    static void ExpectMessages(const std::vector<RecordedMessage>& got,
                               const std::vector<RecordedMessage>& want)
    {
        // Stopping on a size mismatch keeps the loop from indexing past the shorter vector; ASSERT
        // returns only from this helper.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].name, want[i].name) << i;
            EXPECT_EQ(got[i].number, want[i].number) << i;
            EXPECT_EQ(got[i].wParam, want[i].wParam) << i;
            EXPECT_EQ(got[i].lParam, want[i].lParam) << i;
        }
    }
    void Wheel(int delta)
    {
        // The vertical angle delta is in eighths of a degree, so 120 is one standard notch and a
        // negative delta turns the wheel down.
        QWheelEvent wheel(QPointF(10, 10), slider->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the position can be checked on the next line.
        QCoreApplication::sendEvent(slider, &wheel);
    }

    // Parented to host, so slider and elsewhere are destroyed with it; host keeps the messages
    // posted to it.
    RecordingWidget host;
    CBitmapSlider* slider = new CBitmapSlider(&host);
    QWidget* elsewhere = new QLineEdit(&host);
};

TEST_F(BitmapSliderTest, WindowTakesTheChannelSize)
{
    EXPECT_EQ(slider->size(), QSize(20, 200));
}

struct MappingRow
{
    int position;
    int pixel;
};

TEST_F(BitmapSliderTest, PositionAndPixelMapBothWaysAlongTheTravel)
{
    // Travel 200 - 20 = 180 pixels for 60 units, starting at the thumb's half, 10.
    for (const MappingRow& row :
         {MappingRow{0, 10}, MappingRow{1, 13}, MappingRow{30, 100}, MappingRow{60, 190}})
    {
        // Three pixels per unit from pixel 10: position 1 gives 10 + 3 = 13 and 30 gives 10 + 90 =
        // 100.
        EXPECT_EQ(slider->ValueToPixel(row.position), row.pixel) << row.position;
        EXPECT_EQ(slider->PixelToValue(row.pixel), row.position) << row.pixel;
    }
    // Margins shrink the travel to 200 - 5 - 15 - 20 = 160 pixels from 5 + 10 = 15, so 60 lands on
    // 175 and pixel 95 on (95 - 15) * 60 / 160 = 30.
    slider->SetMargin(0, 5, 0, 15);
    EXPECT_EQ(slider->ValueToPixel(0), 15);
    EXPECT_EQ(slider->ValueToPixel(60), 175);
    EXPECT_EQ(slider->PixelToValue(95), 30);
}

TEST_F(BitmapSliderTest, HorizontalMapsAlongTheWidth)
{
    slider->SetVertical(false);
    slider->SetChannelImages(Filled(120, 20, kChannel), QImage(), false, 0, 0, 0);
    slider->SetRange(0, 100, false);
    // Width 120 minus the thumb's 20 leaves 100 pixels for 100 units, one pixel per unit from 10.
    EXPECT_EQ(slider->ValueToPixel(0), 10);
    EXPECT_EQ(slider->ValueToPixel(50), 60);
    EXPECT_EQ(slider->PixelToValue(110), 100);
}

TEST_F(BitmapSliderTest, EmptyRangeOrTravelMapsToTheStart)
{
    // A range of one value has no travel to divide.
    slider->SetRange(7, 7, false);
    EXPECT_EQ(slider->ValueToPixel(7), 10);
    // Margins of 100 each leave a negative travel, which also maps to the range's start.
    slider->SetMargin(0, 100, 0, 100);
    EXPECT_EQ(slider->PixelToValue(50), 7);
}

TEST_F(BitmapSliderTest, ValueCountsFromTheTopUnlessInverted)
{
    slider->SetValue(60);
    // Not inverted, the position is the maximum minus the value: value 60 is position 0.
    EXPECT_EQ(slider->GetPos(), 0);
    // Out of range, clamped to 0, so position 60.
    slider->SetValue(-5);
    EXPECT_EQ(slider->GetPos(), 60);
    EXPECT_EQ(slider->GetValue(), 0);
    slider->SetInverted(true);
    slider->SetValue(20);
    EXPECT_EQ(slider->GetPos(), 20);
    EXPECT_EQ(slider->GetValue(), 20);
}

TEST_F(BitmapSliderTest, ThumbIsDrawnAtItsPositionThroughItsTransparentColour)
{
    // Position 30 puts the thumb's centre on row 100 and its 20 rows on 90 to 109.
    slider->SetPos(30);
    const QImage shot = slider->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 100), kThumb);
    EXPECT_EQ(shot.pixelColor(10, 89), kChannel);
    EXPECT_EQ(shot.pixelColor(10, 90), kThumb);
    EXPECT_EQ(shot.pixelColor(10, 110), kChannel);
    EXPECT_EQ(shot.pixelColor(0, 90), kChannel); // the thumb's keyed corner
}

// SetValue draws at once; ShowValue at the next paint; a position that does not move the thumb
// draws nothing, unless the range changed unseen in between.
TEST_F(BitmapSliderTest, DrawsOnlyWhenTheThumbMovesOrTheRangeChanged)
{
    slider->SetValue(20);
    QCoreApplication::processEvents();
    PaintRecorder paints(slider);

    slider->SetValue(25);
    // SetValue repaints synchronously, so the count rises before any event is processed.
    EXPECT_EQ(paints.Count(slider), 1) << "drawn before the event loop runs";
    slider->SetValue(25);
    slider->SetPos(slider->GetPos());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(slider), 1) << "the same place again";

    slider->ShowValue(30);
    EXPECT_EQ(paints.Count(slider), 1);
    EXPECT_EQ(slider->GetValue(), 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(slider), 2);

    // A new range alone paints nothing, but makes the next SetPos draw even at the same position.
    slider->SetRange(0, 100, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(slider), 2);
    slider->SetPos(slider->GetPos());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(slider), 3) << "the thumb's place on the new range is drawn";
}

struct KeyRow
{
    int key;
    bool reverse;
    int from;
    int to;
};

TEST_F(BitmapSliderTest, KeysMoveThePositionAndPostMoved)
{
    slider->SetRange(0, 100, false);
    const std::vector<KeyRow> rows{
        {Qt::Key_PageDown, false, 95, 100}, {Qt::Key_PageUp, false, 50, 30}, {Qt::Key_Home, false, 50, 0},
        {Qt::Key_End, false, 50, 100},      {Qt::Key_Down, false, 50, 51},   {Qt::Key_Right, false, 50, 51},
        {Qt::Key_Up, false, 50, 49},        {Qt::Key_Left, false, 50, 49},   {Qt::Key_Down, true, 50, 49},
        {Qt::Key_Up, true, 50, 51},
    };
    for (const KeyRow& row : rows)
    {
        slider->SetReverseArrowKeys(row.reverse);
        slider->SetPos(row.from);
        host.messages.clear();
        QTest::keyClick(slider, static_cast<Qt::Key>(row.key));
        EXPECT_EQ(slider->GetPos(), row.to) << row.key;
        // Each key posts exactly one UM_SLIDER_MOVED carrying the new position.
        ExpectMessages(Posted(), {Message(UM_SLIDER_MOVED, row.to)});
    }
    // Home on a vertical slider that is not inverted is the maximum value.
    QTest::keyClick(slider, Qt::Key_Home);
    // Home sets position 0, which on this slider is value 100.
    EXPECT_EQ(slider->GetValue(), 100);
}

TEST_F(BitmapSliderTest, WheelStepsOnlyByWholeNotchesButAlwaysPostsMoved)
{
    slider->SetPos(30);
    Wheel(-240);
    EXPECT_EQ(slider->GetPos(), 30);
    Wheel(-120);
    EXPECT_EQ(slider->GetPos(), 31);
    Wheel(120);
    EXPECT_EQ(slider->GetPos(), 30);
    // Every wheel event posts UM_SLIDER_MOVED with the position it leaves, moved or not.
    ExpectMessages(
        Posted(), {Message(UM_SLIDER_MOVED, 30), Message(UM_SLIDER_MOVED, 31), Message(UM_SLIDER_MOVED, 30)});
}

TEST_F(BitmapSliderTest, PressBesideTheThumbStepsOnceTowardThePointer)
{
    slider->SetPos(30); // thumb centre at 100
    // Row 180 lies below the thumb, which covers 90 to 109, so the press steps one unit down
    // rather than grabbing the thumb.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 180));
    EXPECT_EQ(slider->GetPos(), 31);
    EXPECT_FALSE(slider->IsDragging());
    // The focus gain reports the old position first; the timer the new one about 50 ms later.
    ExpectMessages(PostedAtLeast(2), {Message(UM_SLIDER_MOVING, 30), Message(UM_SLIDER_MOVING, 31)});
    QTest::mouseMove(slider, QPoint(10, 20));
    // A press beside the thumb starts no drag, so moving the pointer leaves the position.
    EXPECT_EQ(slider->GetPos(), 31); // no drag
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    ExpectMessages(Posted(), {Message(UM_SLIDER_MOVING, 30), Message(UM_SLIDER_MOVING, 31),
                              Message(UM_SLIDER_MOVED, 31)});
}

TEST_F(BitmapSliderTest, PressOnTheThumbOfAFocusedSliderWithoutMovingPostsOnlyMoved)
{
    slider->setFocus();
    slider->SetPos(30);
    Posted();
    host.messages.clear();
    // Row 104 is inside the thumb, so this press grabs it.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 104));
    EXPECT_TRUE(slider->IsDragging());
    // The 80 ms delay gives the 50 ms timer a chance to run while the thumb is held still.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 104), 80);
    ExpectMessages(PostedAtLeast(1), {Message(UM_SLIDER_MOVED, 30)});
}

TEST_F(BitmapSliderTest, DragKeepsTheGripAndReportsEvery50Ms)
{
    slider->setFocus();
    slider->SetPos(30);
    Posted();
    host.messages.clear();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 104)); // 4 below the centre
    QTest::mouseMove(slider, QPoint(10, 134));
    // The grip keeps its offset: pointer 134 minus 4 puts the centre at 130, and (130 - 10) / 3 =
    // 40.
    EXPECT_EQ(slider->GetPos(), 40); // centre 130
    QTest::mouseMove(slider, QPoint(10, 500));
    EXPECT_EQ(slider->GetPos(), 60); // clamped to the end of the travel
    ExpectMessages(PostedAtLeast(1), {Message(UM_SLIDER_MOVING, 60)});
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 500));
    ExpectMessages(Posted(), {Message(UM_SLIDER_MOVING, 60), Message(UM_SLIDER_MOVED, 60)});
}

TEST_F(BitmapSliderTest, TakeFocusMessageGivesTheActiveLook)
{
    // Delivered through the event loop, hence the Posted call before the checks.
    ASSERT_TRUE(PostUserMessage(QPointer<QObject>(slider), UM_SLIDER_TAKE_FOCUS, 0, 0));
    Posted();
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_TRUE(slider->IsActiveLook());
}

// The faders as the windows set them up: track and thumb pictures, orientation and margins.
struct FaderRow
{
    // Art ids of the track and thumb, each with its active look, followed by the margins in the
    // order SetMargin takes them.
    const char* name;
    int track, activeTrack, thumb, activeThumb;
    bool vertical;
    int left, top, right, bottom;
};

TEST(BitmapSliderArt, EveryFaderOfTheWindowsFitsItsThumbOnItsTrack)
{
    const std::vector<FaderRow> rows{
        {"channel gain", 283, 281, 218, 219, true, 4, 0, 5, 0},
        {"master volume", 394, 357, 681, 681, false, 3, 3, 3, 0},
        {"system word", 764, 763, 218, 219, true, 4, 5, 1, 1},
        {"band gain", 420, 217, 218, 219, true, 4, 5, 1, 1},
        {"source volume", 828, 829, 218, 219, true, 4, 0, 0, 0},
        {"mix level", 745, 744, 740, 743, false, 0, 1, 2, 0},
        {"delay", 852, 853, 740, 743, false, 0, 2, 1, 0},
    };
    // Clears earlier records so that the final check counts only the art loaded here.
    ArtLibrary::ForgetMissing();
    for (const FaderRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CBitmapSlider slider;
        slider.SetVertical(row.vertical);
        ASSERT_TRUE(slider.SetBitmapChannel(row.track, row.activeTrack, false,
                                            CBitmapSlider::kColourFromPixel, 0, 0));
        ASSERT_TRUE(
            slider.SetBitmapThumb(row.thumb, row.activeThumb, true, CBitmapSlider::kColourFromPixel, 0, 0));
        slider.SetRange(0, 60, false);
        slider.SetMargin(row.left, row.top, row.right, row.bottom);
        const QImage track = ArtLibrary::Image(row.track).convertToFormat(QImage::Format_RGB32);
        const QSize thumb = ArtLibrary::Size(row.thumb);
        EXPECT_EQ(slider.size(), track.size());

        // The thumb stays on the track at both ends, and it can travel.
        const int along = row.vertical ? thumb.height() : thumb.width();
        const int length = row.vertical ? track.height() : track.width();
        const int across = row.vertical ? track.width() : track.height();
        const int acrossStart = row.vertical ? row.left : row.top;
        // The thumb's first pixel at value 0 and its last at value 60 must stay within the track's
        // length.
        EXPECT_GE(slider.ValueToPixel(0) - along / 2, 0);
        EXPECT_LE(slider.ValueToPixel(60) - along / 2 + along, length);
        EXPECT_GT(slider.ValueToPixel(60), slider.ValueToPixel(0));
        // Across the travel, the thumb starts at its margin and must end inside the track.
        EXPECT_LE(acrossStart + (row.vertical ? thumb.width() : thumb.height()), across);

        // Drawn, the thumb's keyed corner shows the track and its middle shows the grip.
        slider.SetPos(30);
        const QImage shot = slider.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int centre = slider.ValueToPixel(30);
        const QPoint corner = row.vertical ? QPoint(row.left, centre - thumb.height() / 2)
                                           : QPoint(centre - thumb.width() / 2, row.top);
        EXPECT_EQ(shot.pixel(corner), track.pixel(corner));
        // Two rows above the thumb's centre, a pixel that differs from the track only where the
        // grip is drawn.
        const QPoint middle = corner + QPoint(thumb.width() / 2, thumb.height() / 2 - 2);
        EXPECT_NE(shot.pixel(middle), track.pixel(middle));
    }
    // No art id used by the rows above was missing from the library.
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

TEST_F(BitmapSliderTest, MissingArtIsRefused)
{
    // An id the library lacks makes the call return false.
    EXPECT_FALSE(slider->SetBitmapThumb(99999, 0, true, CBitmapSlider::kColourFromPixel, 0, 0));
    EXPECT_TRUE(slider->SetBitmapThumb(0, 0, false, 0, 0, 0));
}

} // namespace

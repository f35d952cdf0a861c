#include "ArtLibrary.h"
#include "ArtPainter.h"
#include "ArtTable.h"
#include "ProgramFont.h"
#include "ProgramIcon.h"
#include "QtTestApplication.h"

#include <QFontInfo>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <set>

namespace
{

auto* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

std::vector<int> EveryId()
{
    std::vector<int> ids;
    for (const ArtEntry& entry : ArtTable())
    {
        ids.push_back(entry.id);
        if (entry.chineseId != 0)
            ids.push_back(entry.chineseId);
    }
    return ids;
}

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(ArtTable, EveryIdAppearsOnce)
{
    std::set<int> seen;
    for (int id : EveryId())
    {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " twice";
    }
}

TEST(ArtTable, LetteringExistsInTheLanguageOfEachId)
{
    for (const ArtEntry& entry : ArtTable())
    {
        EXPECT_GT(entry.width, 0) << entry.id;
        EXPECT_GT(entry.height, 0) << entry.id;
        // A Chinese twin exists only for lettering, and then in both languages.
        if (entry.chineseId != 0)
        {
            EXPECT_STRNE(entry.english, "") << entry.id;
            EXPECT_STRNE(entry.chinese, "") << entry.id;
        }
    }
}

TEST(ArtLibrary, EveryIdIsDrawnAtItsSizeAndIsNotBlank)
{
    for (int id : EveryId())
    {
        const QImage image = ArtLibrary::Image(id);
        ASSERT_FALSE(image.isNull()) << id;
        EXPECT_EQ(image.size(), ArtLibrary::Size(id)) << id;
        EXPECT_GE(DistinctColours(image), 2) << "id " << id << " is one flat colour";
    }
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

TEST(ArtLibrary, TheTwoLanguagesOfOneFaceDiffer)
{
    for (const ArtEntry& entry : ArtTable())
    {
        if (entry.chineseId == 0)
            continue;
        EXPECT_NE(ArtLibrary::Image(entry.id), ArtLibrary::Image(entry.chineseId)) << entry.id;
        EXPECT_TRUE(ArtLibrary::IsChineseId(entry.chineseId));
        EXPECT_FALSE(ArtLibrary::IsChineseId(entry.id));
    }
}

TEST(ArtLibrary, StatesOfOneFaceDiffer)
{
    // Normal, hover and pressed faces of the load button must be told apart at a glance.
    const QImage normal = ArtLibrary::Image(478);
    const QImage hover = ArtLibrary::Image(477);
    const QImage pressed = ArtLibrary::Image(479);
    EXPECT_NE(normal, hover);
    EXPECT_NE(normal, pressed);
    EXPECT_NE(hover, pressed);
    // Hover is lighter, pressed darker, at the middle of the face's top half.
    const QPoint probe(8, 6);
    EXPECT_GT(QColor(hover.pixel(probe)).lightness(), QColor(normal.pixel(probe)).lightness());
    EXPECT_LT(QColor(pressed.pixel(probe)).lightness(), QColor(normal.pixel(probe)).lightness());
}

std::vector<const ArtEntry*> EntriesOfKind(ArtKind kind)
{
    std::vector<const ArtEntry*> entries;
    for (const ArtEntry& entry : ArtTable())
        if (entry.kind == kind)
            entries.push_back(&entry);
    return entries;
}

TEST(ArtSlider, ThumbsSurviveTheCornerColourKey)
{
    // Faders make every pixel of the corner's colour transparent; a thumb that used that colour
    // inside its grip would show holes.
    const auto thumbs = EntriesOfKind(ArtKind::SliderThumb);
    ASSERT_FALSE(thumbs.empty());
    for (const ArtEntry* entry : thumbs)
    {
        const QImage image = ArtLibrary::Image(entry->id).convertToFormat(QImage::Format_ARGB32);
        const QRgb key = image.pixel(0, 0);
        EXPECT_EQ(qAlpha(key), 0) << entry->id;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                ++opaque;
                EXPECT_NE(pixel & 0xFFFFFF, key & 0xFFFFFF) << entry->id << " at " << x << "," << y;
            }
        // The grip fills most of the picture.
        EXPECT_GT(opaque, image.width() * image.height() / 2) << entry->id;
    }
}

TEST(ArtSlider, TracksAreOpaqueWithTheGrooveAlongTheLongerSide)
{
    const auto tracks = EntriesOfKind(ArtKind::SliderTrack);
    ASSERT_FALSE(tracks.empty());
    for (const ArtEntry* entry : tracks)
    {
        const QImage image = ArtLibrary::Image(entry->id).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << entry->id << " at " << x << "," << y;
        // Along the groove's middle line the colour is the same from one end to the other (no
        // tick crosses it); across the middle it changes (the groove's edges).
        const bool vertical = image.height() >= image.width();
        const int middle = (vertical ? image.width() : image.height()) / 2;
        const int length = vertical ? image.height() : image.width();
        auto at = [&](int along, int across)
        { return vertical ? image.pixel(across, along) : image.pixel(along, across); };
        const QRgb groove = at(length / 2, middle);
        EXPECT_EQ(at(length / 4, middle), groove) << entry->id;
        EXPECT_EQ(at(3 * length / 4, middle), groove) << entry->id;
        EXPECT_NE(at(length / 2, 1), groove) << entry->id;
    }
}

TEST(ArtSlider, TheHighlightedLookDiffersFromTheNormalOne)
{
    // Each fader's pair as its windows ask for it: track, highlighted track, thumb, highlighted thumb.
    const int pairs[][2] = {{283, 281}, {394, 357}, {764, 763}, {420, 217}, {828, 829},
                            {745, 744}, {852, 853}, {218, 219}, {740, 743}};
    for (const auto& pair : pairs)
    {
        const QImage normal = ArtLibrary::Image(pair[0]);
        const QImage active = ArtLibrary::Image(pair[1]);
        ASSERT_FALSE(normal.isNull()) << pair[0];
        EXPECT_EQ(normal.size(), active.size()) << pair[0];
        EXPECT_NE(normal, active) << pair[0];
    }
}

TEST(ArtWordmark, IsFaintOnATransparentGround)
{
    const QImage logo = ArtLibrary::Image(780);
    ASSERT_EQ(logo.size(), QSize(460, 109));
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    // Laid on the graph's ground as the graph does it.
    QImage onGraph(logo.size(), QImage::Format_RGB32);
    onGraph.fill(QColor(10, 10, 10));
    QPainter(&onGraph).drawImage(0, 0, logo);
    int lettering = 0;
    for (int y = 0; y < onGraph.height(); ++y)
        for (int x = 0; x < onGraph.width(); ++x)
        {
            const QRgb pixel = onGraph.pixel(x, y);
            if (pixel == QColor(10, 10, 10).rgb())
                continue;
            ++lettering;
            // Never brighter than the graph's grid, so the grid and the curves stay on top.
            EXPECT_LE(qGray(pixel), 62) << x << "," << y;
        }
    EXPECT_GT(lettering, 1000);
}

TEST(ArtPainter, DrawingIsDeterministic)
{
    for (const ArtEntry& entry : ArtTable())
    {
        EXPECT_EQ(ArtPainter::Render(entry, false), ArtPainter::Render(entry, false)) << entry.id;
        EXPECT_EQ(ArtPainter::Render(entry, true), ArtPainter::Render(entry, true)) << entry.id;
    }
    const ArtEntry* entry = ArtLibrary::Find(8741);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ArtLibrary::Image(8741), ArtPainter::Render(*entry, true));
}

TEST(ArtLibrary, AnUnknownIdIsReportedNotBlank)
{
    ArtLibrary::ForgetMissing();
    EXPECT_TRUE(ArtLibrary::Image(99999).isNull());
    EXPECT_TRUE(ArtLibrary::Size(99999).isEmpty());
    EXPECT_TRUE(ArtLibrary::Image(0).isNull());
    EXPECT_EQ(ArtLibrary::MissingIds(), std::vector<int>{99999});
    ArtLibrary::ForgetMissing();
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

// Pictures drawn ahead on two other threads while this thread asks for the same ones: every
// caller gets the very picture the painter makes of each id, and finishing joins the threads.
TEST(ArtLibrary, PicturesPreparedInTheBackgroundAreTheOnesDrawnInTheForeground)
{
    const std::vector<int> all = EveryId();
    const std::vector<int> ids(all.begin(), all.begin() + std::min<std::size_t>(all.size(), 40));
    ArtLibrary::PrepareInBackground(ids);
    ArtLibrary::PrepareInBackground({ids.rbegin(), ids.rend()});
    for (int id : ids)
    {
        const ArtEntry* entry = ArtLibrary::Find(id);
        ASSERT_NE(entry, nullptr) << id;
        const QImage shown = ArtLibrary::Image(id);
        EXPECT_EQ(shown, ArtPainter::Render(*entry, entry->chineseId == id)) << id;
    }
    ArtLibrary::FinishPreparing();
    for (int id : ids)
        EXPECT_FALSE(ArtLibrary::Image(id).isNull()) << id;
}

TEST(ProgramFont, ArialIsLiberationSansAtTheCellHeight)
{
    const QFont font = ProgramFont::Arial(14, 700);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(ProgramFont::Arial(-12).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(ProgramFont::Chinese(12)).family(), QStringLiteral("WenQuanYi Micro Hei"));
}

// The icon of the desktop entry and the window: at every size a tile on a transparent ground, in
// the art's graphite with the accent curve, the same pixels each time.
TEST(ProgramIconTest, IsAGraphiteTileWithTheAccentCurveAtEverySize)
{
    for (int size : {32, 48, 256})
    {
        SCOPED_TRACE(size);
        const QImage icon = ProgramIcon::Render(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners are transparent";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size - size / 16)), 255);
        EXPECT_EQ(icon, ProgramIcon::Render(size));
        int accent = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                accent += icon.pixelColor(x, y) == QColor(0x4F, 0xA3, 0xFF) ? 1 : 0;
        EXPECT_GE(accent, size / 4);
    }
}

} // namespace

// The application's icon: one size on offer, drawn at the size asked for up to it.
TEST(ProgramIconTest, TheIconDrawsTheTileAtTheSizeAskedForUpToItsOwn)
{
    const QIcon icon = ProgramIcon::Icon(256);
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(256, 256)});
    for (const auto& [asked, drawn] : {std::pair{256, 256}, {48, 48}, {512, 256}})
    {
        SCOPED_TRACE(asked);
        const QImage picture = icon.pixmap(QSize(asked, asked)).toImage();
        EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), ProgramIcon::Render(drawn));
    }
}

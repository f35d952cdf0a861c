#include "ArtLibrary.h"
#include "ArtPainter.h"
#include "ArtTable.h"
#include "ProgramFont.h"
#include "QtTestApplication.h"

#include <QFontInfo>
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

TEST(ProgramFont, ArialIsLiberationSansAtTheCellHeight)
{
    const QFont font = ProgramFont::Arial(14, 700);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(ProgramFont::Arial(-12).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(ProgramFont::Chinese(12)).family(), QStringLiteral("WenQuanYi Micro Hei"));
}

} // namespace

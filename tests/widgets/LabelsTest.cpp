/*
 * Checks the label widgets CFontStatic, CTransparentStatic, CMuteStatic and CHyLink by reading
 * their accessors and grabbing their pictures. Pixel tests use InkOf to find the bounding box of
 * everything painted unlike the background colour. Repaint tests clear the PaintRecorder panel's
 * painted region before an action, pump events, then check that the region covers the expected
 * rectangle. Parameterised suites name each case through NameBy so the bits, styles or addresses
 * appear in the test name. Clicks on a link are routed to UrlCatcher by registering it as the
 * desktop handler for several schemes.
 */
#include "FontStatic.h"
#include "HyLink.h"
#include "MuteStatic.h"
#include "ParamName.h"
#include "TransparentStatic.h"
#include "WidgetTest.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QTest>
#include <QUrl>

namespace
{

// Fixture that adds a 500x300 PaintRecorder panel to the host, shown and with its first paint
// processed.
class LabelsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that host exists before the panel is parented to it.
        WidgetTest::SetUp();
        panel = new PaintRecorder(&host);
        panel->setGeometry(0, 0, 500, 300);
        panel->show();
        // Lets the panel's first paint happen here, so a test that clears painted afterwards sees
        // only the repaints its own action causes.
        QCoreApplication::processEvents();
    }
    // Owned by host through Qt parenting; null until SetUp has run.
    PaintRecorder* panel = nullptr;
};

// The rows that hold any pixel different from the background, and the columns.
struct Ink
{
    // -1 in every field means no pixel differed, as for an image made entirely of the background
    // colour.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
};

// Scans row by row: top is set on the first differing row and bottom on the last, while left and
// right take the minimum and maximum column over every differing pixel. For a 3x2 image where only
// (2,0) and (1,1) differ, the result is top 0, bottom 1, left 1, right 2.
Ink InkOf(const QImage& image, const QColor& background)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (QColor(image.pixel(x, y)) == background)
                continue;
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
            // left needs the ternary because its -1 start would always win std::min; right needs
            // none since any x exceeds -1.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

// flags is the raw style value given to SetTextStyle; expected is the alignment PaintAlignment
// must report for it.
struct AlignCase
{
    unsigned flags;
    Qt::Alignment expected;
};

class FontStaticAlignment : public LabelsTest, public testing::WithParamInterface<AlignCase>
{
};

// Only the reported alignment is checked, so the label is never shown or painted.
TEST_P(FontStaticAlignment, StyleBitsChooseTheAlignment)
{
    auto* label = new CFontStatic(panel);
    label->SetTextStyle(QStringLiteral("Arial"), 14, Qt::black, GetParam().flags);
    EXPECT_EQ(label->PaintAlignment(), GetParam().expected);
}

// Per these cases 0x80 gives right alignment even with 0x40 also set, 0x40 alone gives left, and
// every other value centres.
INSTANTIATE_TEST_SUITE_P(Bits, FontStaticAlignment,
                         testing::Values(AlignCase{0x00, Qt::AlignHCenter}, AlignCase{0x20, Qt::AlignHCenter},
                                         AlignCase{0x20 | 0x40, Qt::AlignHCenter},
                                         AlignCase{0x40, Qt::AlignLeft}, AlignCase{0x80, Qt::AlignRight},
                                         AlignCase{0x80 | 0x40, Qt::AlignRight}),
                         NameBy(
                             [](const AlignCase& c)
                             {
                                 // Eight bytes hold the two hex digits and the terminator; 0x80 |
                                 // 0x40 prints as C0, giving the name FlagsC0_Right.
                                 char bits[8];
                                 std::snprintf(bits, sizeof bits, "%02X", c.flags);
                                 // Any expected alignment other than left or right is named
                                 // Centre.
                                 const char* align = c.expected == Qt::AlignLeft    ? "Left"
                                                     : c.expected == Qt::AlignRight ? "Right"
                                                                                    : "Centre";
                                 return std::string("Flags") + bits + "_" + align;
                             }));

// The text is painted right-aligned in a 200-wide label and then with SetAlignLeft; ink starting
// past column 150 and then before column 10 shows the left setting overrides the 0x80 style.
TEST_F(LabelsTest, FontStaticAlignLeftWinsOverARightStyle)
{
    auto* label = new CFontStatic(panel);
    label->setGeometry(10, 10, 200, 24);
    label->show();
    label->SetText(QStringLiteral("Gain"));
    label->SetTextStyle(QStringLiteral("Arial"), 14, Qt::white, 0x80);
    const Ink right = InkOf(Grab(label), kHostColour);
    label->SetAlignLeft(true);
    EXPECT_EQ(label->PaintAlignment(), Qt::AlignLeft);
    const Ink left = InkOf(Grab(label), kHostColour);
    EXPECT_GT(right.left, 150);
    EXPECT_LT(left.left, 10);
}

// The style asks for Times, italic and underline; Face and IsItalic keep what was asked, but the
// font used for painting must be upright, not underlined, of normal weight, and resolve to
// Liberation Sans, the family the system gives for Arial here.
TEST_F(LabelsTest, FontStaticPaintsUprightArialOfWeight400WhateverTheStyle)
{
    auto* label = new CFontStatic(panel);
    label->SetTextStyle(QStringLiteral("Times"), 18, Qt::black,
                        CFontStatic::kItalic | CFontStatic::kUnderline);
    EXPECT_TRUE(label->IsItalic());
    EXPECT_EQ(label->Face(), QStringLiteral("Times"));
    const QFont font = label->PaintFont();
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), 16) << "cell height 18";
}

// A label at x 100 and 80 wide must cause a parent repaint at least from x 95 to 185, 5 pixels
// wider on each side with the same rows.
TEST_F(LabelsTest, FontStaticSetTextRepaintsTheParentUnderItWidenedBy5)
{
    auto* label = new CFontStatic(panel);
    label->setGeometry(100, 50, 80, 20);
    label->show();
    QCoreApplication::processEvents();
    // Clearing after the first paint leaves only the repaint that SetText causes.
    panel->painted = QRegion();
    label->SetText(QStringLiteral("short"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Covers(panel->painted, QRect(95, 50, 90, 20)));
    EXPECT_EQ(label->text(), QStringLiteral("short"));
}

// Both the colour and the size setter must invalidate the parent under the label; size 20 gives
// pixel size 18, two less as with 18 and 16 above.
TEST_F(LabelsTest, FontStaticColourAndSizeChangesRepaintTheParent)
{
    auto* label = new CFontStatic(panel);
    label->setGeometry(100, 50, 80, 20);
    label->show();
    QCoreApplication::processEvents();
    panel->painted = QRegion();
    label->SetTextColor(Qt::yellow);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Covers(panel->painted, label->geometry()));
    EXPECT_EQ(label->TextColor(), QColor(Qt::yellow));
    panel->painted = QRegion();
    label->SetFontSize(20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Covers(panel->painted, label->geometry()));
    EXPECT_EQ(label->PaintFont().pixelSize(), 18);
}

TEST_F(LabelsTest, FontStaticBackgroundIsTheParentsUntilAColourIsSet)
{
    // Parented straight to host so that the background it shows can be compared with kHostColour;
    // after SetBkColor the label fills with its own colour instead.
    auto* label = new CFontStatic(&host);
    label->setGeometry(10, 10, 60, 20);
    label->show();
    EXPECT_EQ(QColor(Grab(label).pixel(1, 1)), kHostColour);
    label->SetBkColor(QColor(10, 20, 30));
    EXPECT_EQ(QColor(Grab(label).pixel(1, 1)), QColor(10, 20, 30));
}

// The shown number is the value minus the offset, followed by the suffix: 54 - 60 gives -6dB and
// 66 - 60 gives 6dB, with no plus sign.
TEST_F(LabelsTest, FontStaticNumbersTakeTheOffsetAndSuffix)
{
    auto* label = new CFontStatic(panel);
    label->SetNumberFormat(60, QStringLiteral("dB"));
    label->SetNumber(54);
    EXPECT_EQ(label->text(), QStringLiteral("-6dB"));
    label->SetNumber(66);
    EXPECT_EQ(label->text(), QStringLiteral("6dB"));
}

struct StyleCase
{
    unsigned style;
    StaticTextFormat expected;
};

// FromStyle needs no widget, so this suite uses plain TestWithParam without the host fixture.
class TransparentStaticStyles : public testing::TestWithParam<StyleCase>
{
};

TEST_P(TransparentStaticStyles, StylesGiveTheLayout)
{
    EXPECT_EQ(StaticTextFormat::FromStyle(GetParam().style), GetParam().expected);
}

// Per these cases SS_CENTERIMAGE sets the first flag after the alignment and clears the second,
// SS_NOPREFIX clears the third, and every no-wrap or ellipsis style clears the second; path
// ellipsis elides in the middle while end and word ellipsis elide on the right.
INSTANTIATE_TEST_SUITE_P(
    Styles, TransparentStaticStyles,
    testing::Values(StyleCase{0, {Qt::AlignLeft, false, true, true, Qt::ElideNone}},
                    StyleCase{SS_CENTER, {Qt::AlignHCenter, false, true, true, Qt::ElideNone}},
                    StyleCase{SS_RIGHT, {Qt::AlignRight, false, true, true, Qt::ElideNone}},
                    StyleCase{SS_CENTERIMAGE, {Qt::AlignLeft, true, false, true, Qt::ElideNone}},
                    StyleCase{SS_NOPREFIX, {Qt::AlignLeft, false, true, false, Qt::ElideNone}},
                    StyleCase{SS_LEFTNOWORDWRAP, {Qt::AlignLeft, false, false, true, Qt::ElideNone}},
                    StyleCase{SS_ENDELLIPSIS, {Qt::AlignLeft, false, false, true, Qt::ElideRight}},
                    StyleCase{SS_PATHELLIPSIS, {Qt::AlignLeft, false, false, true, Qt::ElideMiddle}},
                    StyleCase{SS_WORDELLIPSIS, {Qt::AlignLeft, false, false, true, Qt::ElideRight}},
                    StyleCase{SS_CENTER | SS_CENTERIMAGE,
                              {Qt::AlignHCenter, true, false, true, Qt::ElideNone}}),
    NameBy(
        [](const StyleCase& c)
        {
            // The style's value parts by name; the ellipsis and no-wrap values are not single bits.
            const struct
            {
                // mask picks the bits compared for this part and value is what they must equal.
                unsigned mask;
                unsigned value;
                const char* name;
            } parts[] = {
                {0xC, SS_LEFTNOWORDWRAP, "LeftNoWordWrap"},
                {0xF, SS_CENTER, "Center"},
                {0xF, SS_RIGHT, "Right"},
                {SS_CENTERIMAGE, SS_CENTERIMAGE, "CenterImage"},
                {SS_NOPREFIX, SS_NOPREFIX, "NoPrefix"},
                {0xC000, SS_ENDELLIPSIS, "EndEllipsis"},
                {0xC000, SS_PATHELLIPSIS, "PathEllipsis"},
                {0xC000, SS_WORDELLIPSIS, "WordEllipsis"},
            };
            // For SS_CENTER | SS_CENTERIMAGE the loop builds Center_CenterImage; a style that
            // matches no part is named Plain.
            std::string name;
            for (const auto& part : parts)
                if ((c.style & part.mask) == part.value)
                    name += std::string(name.empty() ? "" : "_") + part.name;
            return name.empty() ? std::string("Plain") : name;
        }));

// Both labels hold the same text in a 60-wide box; the default one must put ink below one line
// height, while the SS_LEFTNOWORDWRAP one must keep all of its ink within it.
TEST_F(LabelsTest, TransparentStaticWrapsUnlessToldNotTo)
{
    const QString text = QStringLiteral("Recall all data from PC");
    auto* wrapping = new CTransparentStatic(&host);
    wrapping->setGeometry(10, 10, 60, 60);
    wrapping->setText(text);
    wrapping->SetTextColor(Qt::white);
    wrapping->show();
    auto* single = new CTransparentStatic(&host, SS_LEFTNOWORDWRAP);
    single->setGeometry(10, 100, 60, 60);
    single->setText(text);
    single->SetTextColor(Qt::white);
    single->show();
    const int lineHeight = QFontMetrics(wrapping->font()).height();
    EXPECT_GT(InkOf(Grab(wrapping), kHostColour).bottom, lineHeight);
    EXPECT_LT(InkOf(Grab(single), kHostColour).bottom, lineHeight);
}

// With SS_CENTERIMAGE in a 60-high label, the ink's vertical midpoint must lie within 3 pixels of
// row 30; the host colour at the far right pixel shows the label paints no background.
TEST_F(LabelsTest, TransparentStaticCentresOneLineWithCentreImage)
{
    auto* label = new CTransparentStatic(&host, SS_CENTERIMAGE);
    label->setGeometry(10, 10, 120, 60);
    label->setText(QStringLiteral("Store data to PC"));
    label->SetTextColor(Qt::white);
    label->show();
    const Ink ink = InkOf(Grab(label), kHostColour);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 3.0);
    EXPECT_EQ(QColor(Grab(label).pixel(119, 1)), kHostColour) << "no background of its own";
}

// New text on a transparent label must repaint the parent across the label's whole geometry.
TEST_F(LabelsTest, TransparentStaticNewTextRepaintsTheParentUnderIt)
{
    auto* label = new CTransparentStatic(panel);
    label->setGeometry(30, 40, 100, 20);
    label->show();
    QCoreApplication::processEvents();
    panel->painted = QRegion();
    label->setText(QStringLiteral("Hex File"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Covers(panel->painted, label->geometry()));
}

// A new label starts in state 1, showing On in white on (100, 105, 109); state 0 shows OFF in red
// on (200, 201, 205).
TEST_F(LabelsTest, MuteStaticShowsTheLookOfItsState)
{
    auto* label = new CMuteStatic(&host);
    label->setGeometry(10, 10, 60, 24);
    label->show();
    EXPECT_EQ(label->GetState(), 1);
    EXPECT_EQ(label->CurrentText(), QStringLiteral("On"));
    EXPECT_EQ(label->CurrentTextColor(), QColor(255, 255, 255));
    EXPECT_EQ(QColor(Grab(label).pixel(1, 1)), QColor(100, 105, 109));
    label->SetState(0);
    EXPECT_EQ(label->CurrentText(), QStringLiteral("OFF"));
    EXPECT_EQ(label->CurrentTextColor(), QColor(255, 0, 0));
    EXPECT_EQ(QColor(Grab(label).pixel(1, 1)), QColor(200, 201, 205));
    EXPECT_EQ(label->PaintFont().weight(), QFont::Black);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
}

// SetTexts replaces the two words shown at language 0; after SetLanguage(1) the words are On and
// OFF again, and the state still chooses between them.
TEST_F(LabelsTest, MuteStaticLanguageKeepsTheTwoWords)
{
    auto* label = new CMuteStatic(&host);
    label->SetTexts(QStringLiteral("开"), QStringLiteral("关"));
    EXPECT_EQ(label->CurrentText(), QStringLiteral("开"));
    label->SetLanguage(1);
    EXPECT_EQ(label->Language(), 1);
    EXPECT_EQ(label->CurrentText(), QStringLiteral("On"));
    label->SetState(0);
    EXPECT_EQ(label->CurrentText(), QStringLiteral("OFF"));
}

struct UrlCase
{
    const char* text;
    bool opens;
};

class HyLinkAddresses : public testing::TestWithParam<UrlCase>
{
};

// OpenableUrl returns an empty string for an address it refuses, so a case passes when that
// emptiness matches opens.
TEST_P(HyLinkAddresses, OnlyHttpAndHttpsAddressesOpen)
{
    EXPECT_EQ(!CHyLink::OpenableUrl(QString::fromUtf8(GetParam().text)).isEmpty(), GetParam().opens)
        << GetParam().text;
}

// Per these cases surrounding spaces and an upper-case scheme are accepted, while a missing
// scheme, any scheme other than http and https, a plain path, an http scheme with no host and an
// empty string are refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HyLinkAddresses,
    testing::Values(UrlCase{"http://www.example.com", true}, UrlCase{"https://example.com/a?b=1", true},
                    UrlCase{" HTTPS://Example.com ", true}, UrlCase{"www.example.com", false},
                    UrlCase{"file:///etc/passwd", false}, UrlCase{"ftp://example.com", false},
                    UrlCase{"mailto:someone@example.com", false}, UrlCase{"javascript:alert(1)", false},
                    UrlCase{"/usr/bin/xterm", false}, UrlCase{"http://", false}, UrlCase{"", false}),
    NameBy([](const UrlCase& c) { return ParamName(c.text) + (c.opens ? "_Opens" : "_Refused"); }));

// Stands in for the desktop's handler of a URL scheme.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to Open, in the order it arrived.
    QList<QUrl> opened;

public slots:
    // Declared as a slot because setUrlHandler calls the handler by the method name given, here
    // "Open".
    void Open(const QUrl& url) { opened.append(url); }
};

// ftp and mailto are routed to the catcher as well, so any attempt to open them would be recorded;
// exactly one https address must arrive.
TEST_F(LabelsTest, HyLinkClickOpensItsAddressAndNothingElse)
{
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
    auto* link = new CHyLink(&host);
    link->setGeometry(10, 10, 200, 20);
    link->show();

    link->setText(QStringLiteral("https://example.com/manual"));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    link->setText(QStringLiteral("ftp://example.com/firmware"));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    link->setText(QStringLiteral("mailto:someone@example.com"));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));

    // The handlers are removed before the asserts, because a failing ASSERT returns at once and
    // would leave them pointing at the catcher after it is destroyed.
    for (const char* scheme : {"http", "https", "ftp", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), QUrl(QStringLiteral("https://example.com/manual")));
}

// Before any hover the text is black on (229, 229, 229), and hovering turns it red; ResetHover
// clears the hover state directly, and moving the pointer away clears it as well.
TEST_F(LabelsTest, HyLinkChangesColourUnderTheMouse)
{
    auto* link = new CHyLink(&host);
    link->setGeometry(10, 10, 200, 20);
    link->setText(QStringLiteral("https://example.com"));
    link->show();
    EXPECT_EQ(link->CurrentTextColor(), QColor(0, 0, 0));
    EXPECT_EQ(QColor(Grab(link).pixel(199, 1)), QColor(229, 229, 229));
    HoverOver(link);
    EXPECT_TRUE(link->IsHovering());
    EXPECT_EQ(link->CurrentTextColor(), QColor(255, 0, 0));
    link->ResetHover();
    EXPECT_FALSE(link->IsHovering());
    HoverOver(link);
    MoveAwayFrom(link);
    EXPECT_FALSE(link->IsHovering());
}

} // namespace

#include "LabelsTest.moc"

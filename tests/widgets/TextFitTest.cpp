// The fitting of a control's text, through every control that draws texts of its own: a text that
// fits keeps the control's font; one a little too wide is drawn whole in a smaller size of it; one
// too wide even at the smallest legible size is cut with an ellipsis and offered whole as the
// tooltip, which goes again with the long text. What the control draws is read from its paint.
// A line in a row as short as its font's cell keeps every glyph inside the row, the tails below
// its baseline too, judged by where its pixels land.

#include "WidgetTest.h"

#include "BitButton.h"
#include "ButtonRadio.h"
#include "ComBoxBtn.h"
#include "DropBtn.h"
#include "FontStatic.h"
#include "ProgramFont.h"
#include "StaticTextFormat.h"
#include "SxGroupBox.h"
#include "TextFit.h"
#include "TextInkRecorder.h"
#include "TransparentStatic.h"
#include "xSkinButton.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{
struct ControlCase
{
    const char* name;
    std::function<QWidget*(QWidget& host)> make;
    std::function<void(QWidget&, const QString&)> setText;
};

void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

QWidget* Placed(QWidget* control)
{
    control->resize(90, 22);
    control->move(10, 10);
    control->show();
    return control;
}

const ControlCase kControls[] = {
    {"BitButton", [](QWidget& host) { return Placed(new CBitButton(0, &host)); },
     [](QWidget& w, const QString& t) { static_cast<CBitButton&>(w).setText(t); }},
    {"SkinButton",
     [](QWidget& host) { return Placed(new CxSkinButton(0, CxSkinButton::kPushButton, &host)); },
     [](QWidget& w, const QString& t) { static_cast<CxSkinButton&>(w).setText(t); }},
    {"ComBoxBtn", [](QWidget& host) { return Placed(new CComBoxBtn(0, &host)); },
     [](QWidget& w, const QString& t) { static_cast<CComBoxBtn&>(w).setText(t); }},
    {"DropBtn", [](QWidget& host) { return Placed(new CDropBtn(0, &host)); },
     [](QWidget& w, const QString& t) { static_cast<CDropBtn&>(w).setText(t); }},
    {"FontStatic",
     [](QWidget& host)
     {
         auto* label = new CFontStatic(&host);
         label->SetTextStyle(QStringLiteral("Arial"), 14, Qt::black, 0);
         return Placed(label);
     },
     [](QWidget& w, const QString& t) { static_cast<CFontStatic&>(w).SetText(t); }},
    {"TransparentStatic",
     [](QWidget& host) { return Placed(new CTransparentStatic(&host, SS_LEFTNOWORDWRAP)); },
     [](QWidget& w, const QString& t) { static_cast<CTransparentStatic&>(w).setText(t); }},
    {"GroupBox", [](QWidget& host) { return Placed(new CSxGroupBox(&host)); },
     [](QWidget& w, const QString& t) { static_cast<CSxGroupBox&>(w).SetText(t, true); }},
    {"ButtonRadio", [](QWidget& host) { return Placed(new CButtonRadio(CButtonRadio::kRadio, &host)); },
     [](QWidget& w, const QString& t) { static_cast<CButtonRadio&>(w).setText(t); }},
};

// The one text the control draws.
DrawnTextItem DrawnText(QWidget& control)
{
    std::vector<DrawnTextItem> texts;
    for (const DrawnTextItem& item : TextInkRecorder::Record(control))
        if (!item.text.trimmed().isEmpty())
            texts.push_back(item);
    EXPECT_EQ(texts.size(), 1u);
    return texts.empty() ? DrawnTextItem{} : texts.front();
}

bool InsideControl(const DrawnTextItem& item, const QWidget& control)
{
    return item.ink.left() >= -0.5 && item.ink.right() <= control.width() + 0.5;
}

class TextFitTest : public WidgetTest, public testing::WithParamInterface<ControlCase>
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        control = GetParam().make(host);
    }
    void Show(const QString& text) { GetParam().setText(*control, text); }

    QWidget* control = nullptr;
};

TEST_P(TextFitTest, AShortTextKeepsTheFontAWiderOneShrinksWholeAndAFarWiderOneIsCutAndOfferedWhole)
{
    Show(QStringLiteral("CH1"));
    const DrawnTextItem fits = DrawnText(*control);
    EXPECT_EQ(fits.text.toStdString(), "CH1");
    const int ownSize = QFontInfo(fits.font).pixelSize();
    EXPECT_TRUE(control->toolTip().isEmpty());

    // Longer by a letter at a time, until the control's own size no longer holds it.
    QString wider = QStringLiteral("CH1");
    DrawnTextItem shrunk = fits;
    while (QFontInfo(shrunk.font).pixelSize() == ownSize && wider.size() < 60)
    {
        wider += QLatin1Char('m');
        Show(wider);
        shrunk = DrawnText(*control);
        ASSERT_TRUE(InsideControl(shrunk, *control)) << wider.toStdString() << " runs out of the control";
    }
    ASSERT_LT(QFontInfo(shrunk.font).pixelSize(), ownSize) << "the text never met the control's width";
    EXPECT_EQ(shrunk.text, wider) << "drawn whole in a smaller size";
    EXPECT_GE(QFontInfo(shrunk.font).pixelSize(), TextFit::kMinimumPixelSize);
    EXPECT_TRUE(control->toolTip().isEmpty());

    const QString farTooWide = QStringLiteral("Front left midrange and tweeter, both doors, all the way");
    Show(farTooWide);
    const DrawnTextItem cut = DrawnText(*control);
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026))) << cut.text.toStdString();
    EXPECT_EQ(QFontInfo(cut.font).pixelSize(), TextFit::kMinimumPixelSize);
    EXPECT_TRUE(InsideControl(cut, *control));
    EXPECT_EQ(control->toolTip(), farTooWide);

    Show(QStringLiteral("CH1"));
    DrawnText(*control);
    EXPECT_TRUE(control->toolTip().isEmpty()) << "the whole text stays offered after it fits again";
}

TEST_P(TextFitTest, ATooltipTheControlWasGivenStaysWhenItsTextIsCut)
{
    control->setToolTip(QStringLiteral("its own"));
    Show(QStringLiteral("Front left midrange and tweeter, both doors, all the way"));
    DrawnText(*control);
    EXPECT_EQ(control->toolTip().toStdString(), "its own");
}

INSTANTIATE_TEST_SUITE_P(Controls, TextFitTest, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// A caption that its picture wants shifted past the button's edge: where the shifted text would
// reach out of the button it is fitted into the part that shows.
TEST(TextFitWithinTest, ARoomReachingPastTheControlStillGivesTheWholeTextInsideIt)
{
    const QFont font = ProgramFont::Arial(12);
    const QSize button(64, 20);
    const QString text = QStringLiteral("L-Subwoofer");
    const FittedText shifted =
        TextFit::FitWithin(button, text, font, QRect(-10, 0, 74, 20), Qt::AlignCenter | Qt::TextSingleLine);
    EXPECT_EQ(shifted.shown, text);
    const QRect ink = shifted.Ink();
    EXPECT_GE(ink.left(), 0);
    EXPECT_LE(ink.right(), button.width() - 1);

    const FittedText fits =
        TextFit::FitWithin(button, QStringLiteral("CH1"), font, QRect(-10, 0, 74, 20), Qt::AlignCenter);
    EXPECT_EQ(fits.room, QRect(-10, 0, 74, 20)) << "a text that shows whole keeps the shifted place";
    EXPECT_EQ(QFontInfo(fits.font).pixelSize(), QFontInfo(font).pixelSize());
}

// The rows of the drop-down lists: as tall as the cell of the font they are drawn in.
struct RowCase
{
    const char* name;
    int fontHeight; // the font's cell, which is the row's height
};

void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextFitGlyphsTest : public testing::TestWithParam<RowCase>
{
protected:
    static constexpr int kRowTop = 20;
    static constexpr int kRowWidth = 120;

    QFont RowFont() const { return ProgramFont::Arial(GetParam().fontHeight); }
    QRect Row() const { return QRect(0, kRowTop, kRowWidth, GetParam().fontHeight); }

    // The rows of pixels the line's glyphs land on, drawn with nothing to cut them: first and last.
    static std::pair<int, int> InkRows(const FittedText& line)
    {
        QImage canvas(kRowWidth, 3 * kRowTop, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            painter.setPen(Qt::white);
            TextFit::Draw(painter, line);
        }
        int first = -1;
        int last = -1;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qGray(canvas.pixel(x, y)) > 64)
                {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return {first, last};
    }
};

TEST_P(TextFitGlyphsTest, EveryGlyphOfARowsTextLandsInsideTheRowTheTailsBelowItsBaselineToo)
{
    // Tails below the baseline (g, y, the underscore), a slash, Chinese characters, and one text
    // without any tail.
    for (const char* text :
         {"Butter_W", "Link_Ril", "High level", "Player", "6dB/Oct", "高电平", "播放器", "OTG"})
    {
        const FittedText line = TextFit::FitGlyphs(QString::fromUtf8(text), RowFont(), Row(),
                                                   Qt::AlignHCenter | Qt::TextSingleLine);
        EXPECT_EQ(line.shown, line.whole) << text;
        EXPECT_EQ(QFontInfo(line.font).pixelSize(), QFontInfo(RowFont()).pixelSize())
            << text << " fits the row in the row's own font";
        const auto [first, last] = InkRows(line);
        ASSERT_GE(first, 0) << text << " drew nothing";
        EXPECT_GE(first, Row().top()) << text << " is cut at its top";
        EXPECT_LE(last, Row().bottom()) << text << " is cut below its baseline";
    }
}

TEST_P(TextFitGlyphsTest, LatinRowsShareABaselineAndAWiderTextShrinksThenIsCut)
{
    const auto fit = [&](const QString& text)
    { return TextFit::FitGlyphs(text, RowFont(), Row(), Qt::AlignHCenter | Qt::TextSingleLine); };
    EXPECT_EQ(fit(QStringLiteral("Bessel")).baseline, fit(QStringLiteral("Butter_W")).baseline)
        << "a row with tails stands on the same line as one without";

    QString wider = QStringLiteral("Bessel");
    while (QFontMetricsF(RowFont()).horizontalAdvance(wider) <= kRowWidth)
        wider += QLatin1Char('m');
    const FittedText shrunk = fit(wider);
    EXPECT_EQ(shrunk.shown, wider);
    EXPECT_LT(QFontInfo(shrunk.font).pixelSize(), QFontInfo(RowFont()).pixelSize());
    EXPECT_LE(QFontMetricsF(shrunk.font).horizontalAdvance(shrunk.shown), kRowWidth);

    const FittedText cut = fit(wider.repeated(3));
    EXPECT_TRUE(cut.Elided());
    EXPECT_EQ(QFontInfo(cut.font).pixelSize(), TextFit::kMinimumPixelSize);
    const auto [first, last] = InkRows(cut);
    EXPECT_GE(first, Row().top());
    EXPECT_LE(last, Row().bottom());
}

INSTANTIATE_TEST_SUITE_P(Rows, TextFitGlyphsTest,
                         testing::Values(RowCase{"CrossoverLists", 14}, RowCase{"InputList", 13}),
                         [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });
} // namespace

/*
 * Draws every picture of the art table from one ArtEntry with QPainter. Render makes an image of
 * the entry's size, turns on antialiasing and, for a disabled entry, lowers the opacity; DrawEntry
 * then picks one drawing routine by the entry's kind. All routines share one palette of graphite
 * grounds, frame lines, caption grey and tone colours. They take the lettering of the chosen
 * language from the entry, often split at '|' into captions. Window panels place their frames and
 * fields from the delay and mix layout tables or from coordinates carried in the lettering, which
 * PanelItems parses for labelled panels. Nothing is cached here, so each call draws afresh.
 */
#include "ArtPainter.h"

#include "DataDefine.h"
#include "MainViewArt.h"
#include "ProgramFont.h"
#include "art/DelayLayout.h"
#include "art/MixLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace
{

// The shared palette: grounds shade from the top colour down to the bottom one, frames and
// captions sit on them, and the tone colours fill faces.
const QColor kGraphiteTop(0x1E, 0x21, 0x26);
const QColor kGraphiteBottom(0x2A, 0x2E, 0x35);
const QColor kFrameLine(0x3C, 0x42, 0x4B);
const QColor kCaption(0xC9, 0xCE, 0xD6);
const QColor kBaseFill(0x3A, 0x40, 0x48);
const QColor kAccent(0x4F, 0xA3, 0xFF);
const QColor kWarning(255, 0, 0);
const QColor kOutline(0x14, 0x17, 0x1B);
const QColor kLightText(0xE6, 0xE9, 0xEE);
const QColor kDarkText(0x10, 0x16, 0x1D);
const QColor kMarked(255, 182, 24);
const QColor kTitleStrip(0x16, 0x19, 0x1D);
const QColor kPanelFill(0x25, 0x29, 0x30);
const QColor kFieldWell(0x14, 0x17, 0x1B);

// Corner radius of faces and panels in pixels, the lightness step of hover and press, and the
// opacity that greys out a whole disabled picture.
constexpr double kCornerRadius = 4.0;
constexpr double kStateLightness = 0.12;
constexpr double kDisabledOpacity = 0.45;

// Hover lightens by 12 points of lightness, a press darkens by as much.
QColor ForState(const QColor& colour, ArtState state)
{
    // Normal and Disabled leave the lightness unchanged; only Hover and Pressed shift it.
    const double shift = state == ArtState::Hover     ? kStateLightness
                         : state == ArtState::Pressed ? -kStateLightness
                                                      : 0.0;
    // Works in HSL so that only the lightness moves while hue and saturation stay. A lightness of
    // 0.50 becomes 0.62 on hover, and 0.05 pressed clamps to 0.0.
    const QColor hsl = colour.toHsl();
    const double lightness = std::clamp(hsl.lightnessF() + shift, 0.0, 1.0);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
}

// The curve colour of the channel a Channel tone names.
QColor ChannelColour(ArtTone tone)
{
    // Channel1 gives index 0 and Channel6 gives index 5, because the six Channel tones follow one
    // another in ArtTone.
    const int channel = static_cast<int>(tone) - static_cast<int>(ArtTone::Channel1);
    const CurveColor& c = g_OutputCurveColors[static_cast<std::size_t>(channel)];
    return QColor(c.r, c.g, c.b);
}
// One hue per link group, apart from the accent blue and the warning red, so a group is
// recognised by its colour alone.
const QColor kGroupColours[6] = {
    QColor(0xFF, 0x8C, 0x1A), QColor(0x3C, 0xCB, 0x5A), QColor(0x22, 0xC7, 0xD6),
    QColor(0x9B, 0x6B, 0xFF), QColor(0xFF, 0x5F, 0xA2), QColor(0xF2, 0xD1, 0x3A),
};

QColor ToneColour(ArtTone tone)
{
    switch (tone)
    {
    case ArtTone::Accent:
        return kAccent;
    case ArtTone::Warning:
        return kWarning;
    case ArtTone::Channel1:
    case ArtTone::Channel2:
    case ArtTone::Channel3:
    case ArtTone::Channel4:
    case ArtTone::Channel5:
    case ArtTone::Channel6:
        return ChannelColour(tone);
    case ArtTone::Group1:
    case ArtTone::Group2:
    case ArtTone::Group3:
    case ArtTone::Group4:
    case ArtTone::Group5:
    case ArtTone::Group6:
        // Group1 to Group6 map onto the six entries of kGroupColours in order, since the Group
        // tones are consecutive in ArtTone.
        return kGroupColours[static_cast<int>(tone) - static_cast<int>(ArtTone::Group1)];
    case ArtTone::Marked:
        return kMarked;
    case ArtTone::Base:
        break;
    }
    // Base leaves the switch and takes the neutral fill.
    return kBaseFill;
}

// Dark lettering on light fills, light lettering on dark ones (the channel colours run from
// yellow to deep blue).
QColor TextColourOn(ArtTone tone)
{
    // Base faces are drawn in the dark neutral fill, so they get light lettering without a
    // luminance test.
    if (tone == ArtTone::Base)
        return kLightText;
    const QColor fill = ToneColour(tone);
    // Weighted luminance picks the text colour. For the accent blue (0x4F,0xA3,0xFF) it is about
    // 0.093 + 0.375 + 0.114 = 0.58, above 0.45, so the text is dark. For the warning red it is
    // 0.299, so the text is white.
    const double luminance = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return luminance > 0.45 ? kDarkText : QColor(Qt::white);
}

QFont LetteringFont(bool chinese, int pixelSize, int weight)
{
    // The language flag picks the font family as well as the lettering, so Chinese text is never
    // set in the Latin face.
    return chinese ? ProgramFont::Chinese(pixelSize, weight) : ProgramFont::Arial(-pixelSize, weight);
}

QString Lettering(const ArtEntry& entry, bool chinese)
{
    // The table keeps its lettering as UTF-8 byte strings.
    return QString::fromUtf8(chinese ? entry.chinese : entry.english);
}

void DrawButtonFace(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    const QColor fill = ForState(ToneColour(entry.tone), entry.state);
    // Insetting by half a pixel lays the 1 px outline on whole pixel rows and columns inside the
    // image instead of half outside it.
    const QRectF face = area.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kOutline, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, kCornerRadius, kCornerRadius);

    // The 1 px inner highlight along the top edge.
    painter.setPen(QPen(fill.lighter(135), 1.0));
    // The highlight starts and stops one corner radius in from each side, so it ends where the
    // corners begin to round.
    painter.drawLine(QPointF(face.left() + kCornerRadius, face.top() + 1.0),
                     QPointF(face.right() - kCornerRadius, face.top() + 1.0));

    const QString text = Lettering(entry, chinese);
    if (text.isEmpty())
        return;
    // The lettering is half the face height, kept between 8 and 14 px. A 24 px face gets 12 px, a
    // 40 px face is capped at 14, and a 10 px face is raised to 8.
    const int pixelSize = std::clamp(static_cast<int>(area.height() * 0.5), 8, 14);
    painter.setFont(LetteringFont(chinese, pixelSize, 700));
    painter.setPen(TextColourOn(entry.tone));
    // A pressed face moves its lettering down one pixel, so that the button looks pushed in.
    const QRectF textArea = entry.state == ArtState::Pressed ? area.translated(0, 1) : area;
    painter.drawText(textArea, Qt::AlignCenter, text);
}

void DrawCheckMark(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    // The box sits 2.5 px inside the picture, which leaves a clear margin around it.
    const QRectF box = area.adjusted(2.5, 2.5, -2.5, -2.5);
    // Only the Accent tone means ticked; every other tone draws an empty box on the dark ground.
    const bool ticked = entry.tone == ArtTone::Accent;
    painter.setPen(QPen(ForState(kCaption, entry.state), 1.0));
    painter.setBrush(ticked ? kAccent : kGraphiteTop);
    painter.drawRoundedRect(box, 2.0, 2.0);
    if (!ticked)
        return;
    painter.setPen(QPen(kDarkText, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double w = box.width();
    const double h = box.height();
    // The tick's three points are fractions of the box, so it scales with any box size.
    const QPointF tick[] = {box.topLeft() + QPointF(w * 0.22, h * 0.52),
                            box.topLeft() + QPointF(w * 0.42, h * 0.74),
                            box.topLeft() + QPointF(w * 0.78, h * 0.28)};
    painter.drawPolyline(tick, 3);
}

void DrawCloseIcon(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    // With the Warning tone the icon gets a red rounded backdrop and a white cross; any other tone
    // draws a caption-grey cross on a clear ground.
    const bool hot = entry.tone == ArtTone::Warning;
    if (hot)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kWarning);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    }
    painter.setPen(QPen(hot ? Qt::white : kCaption, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The cross spans the middle 40 percent of each side, from 30 percent in to 30 percent from
    // the far edge.
    const QRectF cross =
        area.adjusted(area.width() * 0.3, area.height() * 0.3, -area.width() * 0.3, -area.height() * 0.3);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

void DrawSpeaker(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    const bool lit = entry.tone == ArtTone::Accent;
    const QPointF centre = area.center();
    // The radius comes from the shorter side, so the round speaker fits a picture that is not
    // square.
    const double radius = std::min(area.width(), area.height()) / 2.0;
    if (lit)
    {
        // The glow is mostly opaque out to 55 percent of the radius and fades to fully clear at
        // the rim.
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0.55, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 200));
        glow.setColorAt(1.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
    }
    // The cone is 68 percent of the radius, and the centre cap is 38 percent of the cone.
    const double cone = radius * 0.68;
    painter.setPen(QPen(lit ? kAccent.lighter(130) : kFrameLine.lighter(140), 1.5));
    painter.setBrush(kGraphiteTop);
    painter.drawEllipse(centre, cone, cone);
    painter.setBrush(lit ? kAccent : kFrameLine);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, cone * 0.38, cone * 0.38);
}

void DrawProgressTrack(QPainter& painter, const QRectF& area)
{
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.setBrush(kGraphiteTop);
    // The track and the fill below use the same inset rectangle and corner radius, so a fill
    // picture of the same size lies exactly over the track.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
}

void DrawProgressFill(QPainter& painter, const QRectF& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, kAccent.lighter(125));
    gradient.setColorAt(1.0, kAccent.darker(120));
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.setBrush(gradient);
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
}

void DrawDialogPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, kGraphiteTop);
    gradient.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, gradient);

    // Empty pieces are dropped, so lettering without captions leaves only the shaded ground.
    const QStringList captions = Lettering(entry, chinese).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (captions.isEmpty())
        return;
    const QFont font = LetteringFont(chinese, 12, 400);
    painter.setFont(font);
    const double margin = 8.0;
    // The height left after the margins is split evenly among the groups. For a 200 px panel with
    // two captions each group is (200-8)/2-8 = 88 px; the frames start at y 14.5 and 110.5 and are
    // 81 px tall.
    const double groupHeight = (area.height() - margin) / captions.size() - margin;
    for (int i = 0; i < captions.size(); ++i)
    {
        const QRectF frame(area.left() + margin + 0.5, area.top() + margin + i * (groupHeight + margin) + 6.5,
                           area.width() - 2 * margin - 1.0, groupHeight - 7.0);
        painter.setPen(QPen(kFrameLine, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        // The caption box is 14 px tall and centred on the frame's top line. It is filled with the
        // ground colour, so it hides the line behind the caption text.
        const QRectF captionBox(frame.left() + 10, frame.top() - 7,
                                QFontMetricsF(font).horizontalAdvance(captions[i]) + 8, 14);
        painter.fillRect(captionBox, kGraphiteTop);
        painter.setPen(kCaption);
        painter.drawText(captionBox, Qt::AlignCenter, captions[i]);
    }
}

void DrawLabelLinesPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    const QStringList lines = Lettering(entry, chinese).split(QLatin1Char('\n'));
    ArtEntry panel = entry;
    // The panel copy points into this byte array, which lives until the function returns and so
    // outlasts the DrawDialogPanel call.
    const QByteArray captions = lines.value(0).toUtf8();
    panel.english = panel.chinese = captions.constData();
    DrawDialogPanel(painter, area, panel, chinese);

    constexpr double kLabelLine = 18.0;
    const QFont font = LetteringFont(chinese, 12, 400);
    painter.setFont(font);
    painter.setPen(kLightText);
    for (int i = 1; i < lines.size(); ++i)
    {
        const QStringList parts = lines[i].split(QLatin1Char(','));
        // A line with fewer than three comma-separated parts is skipped. The text is rejoined from
        // the third part on, so a label may itself contain commas.
        if (parts.size() < 3)
            continue;
        const QString text = parts.mid(2).join(QLatin1Char(','));
        // x and y are picture pixels of the label's left edge and top; the text is centred
        // vertically in an 18 px line.
        const QRectF box(parts[0].toDouble(), parts[1].toDouble(), area.width(), kLabelLine);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void DrawCaptionPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, kGraphiteTop);
    gradient.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, gradient);
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));

    constexpr double kBand = 30.0;
    // The rule closes the 30 px caption band, inset 6 px from both sides.
    painter.drawLine(QPointF(area.left() + 6, area.top() + kBand - 0.5),
                     QPointF(area.right() - 6, area.top() + kBand - 0.5));
    const QString text = Lettering(entry, chinese);
    // The font follows the text itself, not the language flag: any character beyond ASCII selects
    // the Chinese font.
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
    painter.setFont(LetteringFont(wide, 13, 700));
    painter.setPen(kCaption);
    painter.drawText(QRectF(area.left() + 10, area.top(), area.width() - 20, kBand),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A 4 px groove along the longer side with a tick every tenth of the travel on both sides; the
// highlighted look fills the groove in the accent colour. Opaque, so faders can be copied straight.
void DrawSliderTrack(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0.0, kGraphiteTop);
    ground.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, ground);

    // A square or tall picture counts as vertical; a wide one runs along x.
    const bool vertical = area.height() >= area.width();
    const bool lit = entry.tone == ArtTone::Accent;
    // Work in a frame where the travel runs along x.
    painter.save();
    double length = area.width();
    double across = area.height();
    if (vertical)
    {
        // Translating to the top right corner and rotating 90 degrees turns the local x axis
        // downward. The code below always draws a horizontal fader, and it comes out vertical.
        painter.translate(area.left() + area.width(), area.top());
        painter.rotate(90.0);
        length = area.height();
        across = area.width();
    }
    const double end = 3.0;
    // The groove keeps 3 px clear at each end and is 4 px thick, centred across the picture.
    const QRectF groove(end, across / 2.0 - 2.0, length - 2.0 * end, 4.0);
    painter.setPen(QPen(lit ? kAccent.lighter(120) : kFrameLine.lighter(130), 1.0));
    painter.setBrush(lit ? kAccent : kOutline);
    painter.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);

    // With antialiasing off, the 1 px ticks stay sharp on whole pixels instead of blurring across
    // two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(lit ? kCaption : kFrameLine.lighter(150), 1.0));
    // Tick length is half the width across minus 4, clamped to 1 to 3 px. A 20 px wide track gets
    // 3 px ticks, and an 8 px one gets 1 px.
    const double tickLength = std::max(1.0, std::min(3.0, across / 2.0 - 4.0));
    for (int i = 0; i <= 10; ++i)
    {
        // Ticks fall at whole-pixel tenths of the groove. For a 100 px track the groove runs from
        // 3 and is 94 wide, so tick 10 lands at 3 + 93 = 96, still inside the groove.
        const int x = static_cast<int>(groove.left() + (groove.width() - 1.0) * i / 10.0);
        painter.drawLine(QPointF(x, groove.top() - 2.0 - tickLength), QPointF(x, groove.top() - 2.0));
        painter.drawLine(QPointF(x, groove.bottom() + 1.0), QPointF(x, groove.bottom() + 1.0 + tickLength));
    }
    painter.restore();
}

// A rounded grip with three stripes across the travel, on a transparent ground whose corner pixel
// stays clear (faders key their thumb's transparency on it). No pure black: a colour key of black
// would cut it out.
void DrawSliderThumb(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    const bool lit = entry.tone == ArtTone::Accent;
    const QColor fill = lit ? kAccent : QColor(0x8A, 0x92, 0x9E);
    // The 1 px inset keeps the outermost ring of pixels, the corner included, fully transparent.
    const QRectF grip = area.adjusted(1.0, 1.0, -1.0, -1.0);
    QLinearGradient shade(grip.topLeft(), grip.bottomLeft());
    shade.setColorAt(0.0, fill.lighter(125));
    shade.setColorAt(1.0, fill.darker(125));
    painter.setPen(QPen(kOutline, 1.0));
    painter.setBrush(shade);
    painter.drawRoundedRect(grip.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);

    // The thumb's longer side lies across the travel; the stripes follow it.
    const bool stripesAlongX = area.width() >= area.height();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(lit ? kDarkText.lighter(150) : kOutline.lighter(150), 1.0));
    const QPointF centre = grip.center();
    // Each stripe is 60 percent of the grip's longer side. An 18 px wide grip gets stripes of
    // about 10.8 px.
    const double half = (stripesAlongX ? grip.width() : grip.height()) * 0.3;
    for (int i = -1; i <= 1; ++i)
    {
        if (stripesAlongX)
        {
            // Stripes lie 2 px apart around the floored centre, on whole pixel rows, because
            // antialiasing is off.
            const double y = std::floor(centre.y()) + 2.0 * i;
            painter.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
        }
        else
        {
            const double x = std::floor(centre.x()) + 2.0 * i;
            painter.drawLine(QPointF(x, centre.y() - half), QPointF(x, centre.y() + half));
        }
    }
}

// The name, large and only a little lighter than the graph's near-black ground, so that the grid
// and every curve drawn over it stay easy to read.
void DrawWordmark(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    const QString text = Lettering(entry, false);
    // The name starts at 60 percent of the picture height. If it is wider than 95 percent of the
    // width, the pixel size shrinks by that ratio, down to no less than 8.
    QFont font = LetteringFont(false, static_cast<int>(area.height() * 0.6), 700);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > area.width() * 0.95)
        font.setPixelSize(std::max(8, static_cast<int>(font.pixelSize() * area.width() * 0.95 / width)));
    painter.setFont(font);
    painter.setPen(QColor(0x22, 0x25, 0x2A));
    painter.drawText(area, Qt::AlignCenter, text);
}

// A flat bar low in the picture, in the stroke of the close icon.
void DrawMinimiseIcon(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    // Only Hover gets the rounded backdrop and the lighter bar; Pressed and Normal look the same.
    if (entry.state == ArtState::Hover)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBaseFill);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    }
    painter.setPen(
        QPen(entry.state == ArtState::Hover ? kLightText : kCaption, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The bar lies at 68 percent of the height and spans the middle 40 percent of the width.
    const double y = area.top() + area.height() * 0.68;
    painter.drawLine(QPointF(area.left() + area.width() * 0.3, y),
                     QPointF(area.right() - area.width() * 0.3, y));
}

// The list button draws its entry's text over the field; the caret sits in a room of its own.
void DrawListFace(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    const QRectF face = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hover = entry.state == ArtState::Hover;
    painter.setPen(QPen(hover ? kAccent : kFrameLine.lighter(130), 1.0));
    painter.setBrush(ForState(kGraphiteTop, entry.state).lighter(112));
    painter.drawRoundedRect(face, kCornerRadius, kCornerRadius);
    // The caret's room is the picture height, capped at 16 px. For a 20 px face: room 16,
    // half-width 3.2, centre 9 px left of the right edge.
    const double room = std::min(area.height(), 16.0);
    const QPointF centre(area.right() - room / 2.0 - 1.0, area.center().y() + 1.0);
    const double half = std::max(2.0, room * 0.2);
    const QPointF caret[] = {centre + QPointF(-half, -half / 2.0), centre + QPointF(half, -half / 2.0),
                             centre + QPointF(0.0, half / 2.0 + 1.0)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(hover ? kAccent : kCaption);
    painter.drawPolygon(caret, 3);
}

// ---- Window backgrounds -------------------------------------------------------------------------

// A template position in pixels, rounded as the windows round their controls' places.
int TemplatePixels(double pixelsPerUnit, int units)
{
    // Rounded to the nearest pixel, as lround does; for example 1.25 px per unit times 7 units is
    // 8.75, which gives 9.
    return static_cast<int>(std::lround(pixelsPerUnit * units));
}

void DrawGround(QPainter& painter, const QRectF& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, kGraphiteTop);
    gradient.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, gradient);
}

// The band by which the window is dragged, with the window's name at its left.
void DrawTitleStrip(QPainter& painter, const QRectF& area, const QString& title, bool chinese)
{
    const QRectF strip(area.left(), area.top(), area.width(), 30.0);
    painter.fillRect(strip, kTitleStrip);
    painter.setPen(QPen(kFrameLine, 1.0));
    // Drawing at bottom - 0.5 keeps the 1 px rule on the strip's last pixel row.
    painter.drawLine(QPointF(strip.left(), strip.bottom() - 0.5),
                     QPointF(strip.right(), strip.bottom() - 0.5));
    painter.setFont(LetteringFont(chinese, 14, 700));
    painter.setPen(kCaption);
    painter.drawText(strip.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
}

// A dark well under a numeric field, so that its white digits read on any ground.
void DrawFieldWell(QPainter& painter, const QRectF& field)
{
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.setBrush(kFieldWell);
    // The well grows 1.5 px to each side and 0.5 px up and down, so the field's digits do not
    // touch its border.
    painter.drawRoundedRect(field.adjusted(-1.5, -0.5, 1.5, 0.5), 2.0, 2.0);
}

// A car seen from above, front at the top, around the speaker icons of the delay window.
void DrawCar(QPainter& painter)
{
    using namespace DelayLayout;
    // The starting values are larger than any place, so the first speaker sets the box. Each
    // speaker place is counted as 16 units wide and 14 high.
    int left = 1 << 20, top = 1 << 20, right = 0, bottom = 0;
    for (const Place& p : kSpeakers)
    {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + 16);
        bottom = std::max(bottom, p.y + 14);
    }
    // The box of all speaker icons is converted from template units to pixels, the same way the
    // window places the icons.
    const QRectF icons(TemplatePixels(kUnitsX, left), TemplatePixels(kUnitsY, top),
                       TemplatePixels(kUnitsX, right - left), TemplatePixels(kUnitsY, bottom - top));
    // The body surrounds the icons with 18 px at each side, 30 px in front and 26 px behind.
    const QRectF body = icons.adjusted(-18, -30, 18, 26);
    const QColor wheel(0x0E, 0x10, 0x13);
    const QColor bodyFill(0x2C, 0x31, 0x38);
    const QColor bodyLine(0x4A, 0x52, 0x5D);
    const QColor glass(0x1A, 0x1D, 0x22);
    const QColor seat(0x37, 0x3D, 0x46);

    // Wheels first: the body covers their inner halves.
    painter.setPen(Qt::NoPen);
    painter.setBrush(wheel);
    const double wheelHeight = body.height() * 0.13;
    // The wheels sit at 17 and 72 percent of the body height. Each is 22 px wide, straddling the
    // body's edge, 8 px outside and 14 inside.
    for (const double y : {body.top() + body.height() * 0.17, body.top() + body.height() * 0.72})
    {
        painter.drawRoundedRect(QRectF(body.left() - 8, y, 22, wheelHeight), 5, 5);
        painter.drawRoundedRect(QRectF(body.right() - 14, y, 22, wheelHeight), 5, 5);
    }

    painter.setPen(QPen(bodyLine, 1.5));
    painter.setBrush(bodyFill);
    // The corner radii are fractions of the body width, so the car's rounding scales with the icon
    // spread.
    painter.drawRoundedRect(body, body.width() * 0.22, body.width() * 0.2);

    // Mirrors beside the windscreen.
    painter.setBrush(bodyFill);
    // The mirrors are 16 by 10 ellipses at 20 percent of the height, overlapping the body sides by
    // 4 px.
    const double mirrorY = body.top() + body.height() * 0.2;
    painter.drawEllipse(QRectF(body.left() - 12, mirrorY, 16, 10));
    painter.drawEllipse(QRectF(body.right() - 4, mirrorY, 16, 10));

    const double inset = body.width() * 0.12;
    const double cx = body.center().x();
    // Windscreen and rear window as trapezoids of glass.
    painter.setPen(QPen(bodyLine, 1.0));
    painter.setBrush(glass);
    // The windscreen is narrower at the top (1.6 insets) than at the bottom (1 inset). The rear
    // window below tapers the other way.
    const double wsTop = body.top() + body.height() * 0.10;
    const double wsBottom = body.top() + body.height() * 0.19;
    const QPointF windscreen[] = {{body.left() + inset * 1.6, wsTop},
                                  {body.right() - inset * 1.6, wsTop},
                                  {body.right() - inset, wsBottom},
                                  {body.left() + inset, wsBottom}};
    painter.drawPolygon(windscreen, 4);
    const double rwTop = body.top() + body.height() * 0.80;
    const double rwBottom = body.top() + body.height() * 0.86;
    const QPointF rearWindow[] = {{body.left() + inset, rwTop},
                                  {body.right() - inset, rwTop},
                                  {body.right() - inset * 1.5, rwBottom},
                                  {body.left() + inset * 1.5, rwBottom}};
    painter.drawPolygon(rearWindow, 4);

    // Two front seats and the rear bench.
    painter.setBrush(seat);
    // The front seats sit 10 px either side of the centre line; the bench spans both seats and the
    // gap between them.
    const double seatWidth = body.width() * 0.26;
    const double frontTop = body.top() + body.height() * 0.30;
    const double seatHeight = body.height() * 0.17;
    painter.drawRoundedRect(QRectF(cx - seatWidth - 10, frontTop, seatWidth, seatHeight), 8, 8);
    painter.drawRoundedRect(QRectF(cx + 10, frontTop, seatWidth, seatHeight), 8, 8);
    const double benchTop = body.top() + body.height() * 0.56;
    painter.drawRoundedRect(QRectF(cx - seatWidth - 10, benchTop, 2 * seatWidth + 20, seatHeight * 0.9), 8,
                            8);
}

void DrawDelayPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    using namespace DelayLayout;
    DrawGround(painter, area);
    // Word 0 is the title, and word f+1 is the unit caption of field f; value() yields an empty
    // string for a missing word.
    const QStringList words = Lettering(entry, chinese).split(QLatin1Char('|'));
    DrawTitleStrip(painter, area, words.value(0), chinese);
    DrawCar(painter);

    const auto x = [](int units) { return TemplatePixels(kUnitsX, units); };
    const auto y = [](int units) { return TemplatePixels(kUnitsY, units); };
    const QFont captionFont = LetteringFont(chinese, 11, 400);
    for (const Row& row : kRows)
    {
        const Place& last = row.fields.back();
        // The panel reaches down to the lower of the last field and the link control.
        const int panelBottom = std::max(last.y + kFieldHeight, row.link.y + kLinkSize);
        // Each row's panel spans from 14 px left of the slider to 34 px past the last field, which
        // leaves room for the unit captions, and from 6 px above the label to 8 px below the
        // bottom.
        const QRectF panel(x(row.slider.x) - 14 + 0.5, y(row.label.y) - 6 + 0.5,
                           x(last.x + kFieldWidth) + 34 - (x(row.slider.x) - 14),
                           y(panelBottom) + 8 - (y(row.label.y) - 6));
        painter.setPen(QPen(kFrameLine, 1.0));
        painter.setBrush(kPanelFill);
        painter.drawRoundedRect(panel, kCornerRadius, kCornerRadius);
        painter.setFont(captionFont);
        for (std::size_t f = 0; f < row.fields.size(); ++f)
        {
            const QRectF field(x(row.fields[f].x), y(row.fields[f].y), x(kFieldWidth), y(kFieldHeight));
            DrawFieldWell(painter, field);
            painter.setPen(kCaption);
            // The unit caption sits 5 px right of its field, in a 30 px box.
            painter.drawText(QRectF(field.right() + 5, field.top(), 30, field.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, words.value(static_cast<int>(f) + 1));
        }
    }
}

void DrawMixPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    using namespace MixLayout;
    DrawGround(painter, area);
    const QStringList words = Lettering(entry, chinese).split(QLatin1Char('|'));
    DrawTitleStrip(painter, area, words.value(0), chinese);

    const auto x = [](int units) { return TemplatePixels(kUnitsX, units); };
    const auto y = [](int units) { return TemplatePixels(kUnitsY, units); };
    constexpr double kStripeHeight = 26.0;
    const QFont nameFont = LetteringFont(chinese, 12, 400);
    // In English the input name and its number are separated by a space; in Chinese they are
    // joined directly.
    const QString nameSeparator = chinese ? QString() : QStringLiteral(" ");
    for (int i = 0; i < kInputs; ++i)
    {
        // A stripe starts 4 px above the input's slider row and is 26 px tall, spanning the window
        // with 6 px margins.
        const QRectF stripe(area.left() + 6, y(kSliderY[static_cast<std::size_t>(i)]) - 4, area.width() - 12,
                            kStripeHeight);
        // Even and odd inputs alternate between two ground shades.
        painter.fillRect(stripe, i % 2 == 0 ? kPanelFill : kGraphiteTop.lighter(112));
        painter.setFont(nameFont);
        painter.setPen(kCaption);
        // The name box ends 16 px short of the first output's slider column.
        painter.drawText(QRectF(stripe.left() + 6, stripe.top(), x(kSliderX[0]) - 16, stripe.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         words.value(1) + nameSeparator + QString::number(i + 1));
        // One field well per output in this input's row, at the column FieldX gives for that
        // output and input.
        for (int o = 0; o < kOutputs; ++o)
            DrawFieldWell(painter, QRectF(x(FieldX(o, i)), y(kFieldY[static_cast<std::size_t>(i)]),
                                          x(kFieldWidth), y(kFieldHeight)));
    }
    // The low and the high mix groups are sent apart; a line between inputs 8 and 9 shows where.
    const double between =
        (y(kSliderY[kFirstHighInput - 1]) - 4 + kStripeHeight + y(kSliderY[kFirstHighInput]) - 4) / 2.0;
    // The rule lies midway between the bottom of the last low input's stripe and the top of the
    // first high input's stripe.
    painter.setPen(QPen(kFrameLine.lighter(140), 1.0));
    painter.drawLine(QPointF(area.left() + 6, between), QPointF(area.right() - 6, between));

    // The channel headings are Latin in both languages, so they always use the English font.
    painter.setFont(LetteringFont(false, 13, 700));
    for (int o = 0; o < kOutputs; ++o)
    {
        const int left = x(kSliderX[static_cast<std::size_t>(o)]);
        // Each heading spans its output's column from the slider to the end of its field, at y 36,
        // and has an accent underline inset 8 px at both ends.
        const QRectF heading(left, 36, x(kFieldX[static_cast<std::size_t>(o)] + kFieldWidth) - left, 22);
        painter.setPen(kCaption);
        painter.drawText(heading, Qt::AlignCenter, QStringLiteral("CH%1").arg(o + 1));
        painter.setPen(QPen(kAccent, 2.0));
        painter.drawLine(QPointF(heading.left() + 8, heading.bottom() + 1),
                         QPointF(heading.right() - 8, heading.bottom() + 1));
    }
}

// Texts and framed groups at the places the lettering gives (see ArtPainter.h).
void DrawLabelledPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, kGraphiteTop);
    gradient.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, gradient);

    const QFont font = LetteringFont(chinese, 12, 400);
    painter.setFont(font);
    // The lettering is parsed anew on every draw by the same PanelItems that callers can use to
    // learn the layout.
    for (const ArtPainter::PanelItem& item : ArtPainter::PanelItems(entry, chinese))
    {
        if (item.kind == ArtPainter::PanelItem::Frame)
        {
            const QRectF frame = item.place.adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(QPen(kFrameLine, 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame, 3.0, 3.0);
            if (item.text.isEmpty())
                continue;
            constexpr double kHalf = ArtPainter::PanelItem::kCaptionHalfHeight;
            // The caption box straddles the frame's top edge, kCaptionHalfHeight above and below
            // it, and is filled with the ground colour so that it breaks the line.
            const QRectF captionBox(frame.left() + 10, frame.top() - kHalf,
                                    QFontMetricsF(font).horizontalAdvance(item.text) + 8, 2 * kHalf);
            painter.fillRect(captionBox, kGraphiteTop);
            painter.setPen(kCaption);
            painter.drawText(captionBox, Qt::AlignCenter, item.text);
            continue;
        }
        // The item's kind sets the horizontal alignment; text is always centred vertically in its
        // place.
        const Qt::Alignment horizontal = item.kind == ArtPainter::PanelItem::Left    ? Qt::AlignLeft
                                         : item.kind == ArtPainter::PanelItem::Right ? Qt::AlignRight
                                                                                     : Qt::AlignHCenter;
        painter.setPen(kCaption);
        painter.drawText(item.place, horizontal | Qt::AlignVCenter, item.text);
    }
}

// A car seen from above, nose up, inside a frame that is grey at rest and accent blue under the
// mouse or pressed (pressed also lights the ground). The speakers are circles: doors front and
// rear, a centre speaker on the dash, and one subwoofer in the boot or a left and a right one.
void DrawCar(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool dualSub)
{
    // Hover and Pressed both light the frame; only Pressed also lightens the ground.
    const bool hot = entry.state == ArtState::Hover || entry.state == ArtState::Pressed;
    const bool pressed = entry.state == ArtState::Pressed;
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0.0, pressed ? kGraphiteTop.lighter(150) : kGraphiteTop);
    ground.setColorAt(1.0, pressed ? kGraphiteBottom.lighter(150) : kGraphiteBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);

    const double w = area.width();
    const double h = area.height();
    // The body takes the middle 42 percent of the width and 84 percent of the height.
    const QRectF body(area.left() + w * 0.29, area.top() + h * 0.08, w * 0.42, h * 0.84);
    // Wheels first, so the body covers their inner halves.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x14, 0x17, 0x1B));
    // The four wheels lie at 16 and 70 percent of the body height, pushed slightly outward so the
    // body covers part of each.
    for (double y : {0.16, 0.70})
        for (double x : {body.left() - w * 0.035, body.right() - w * 0.045})
            painter.drawRoundedRect(QRectF(x, body.top() + body.height() * y, w * 0.08, body.height() * 0.15),
                                    3, 3);
    QPainterPath car;
    car.addRoundedRect(body, w * 0.15, w * 0.15);
    painter.setPen(QPen(kCaption.darker(115), 1.5));
    painter.setBrush(QColor(0x33, 0x38, 0x40));
    painter.drawPath(car);
    // Windscreen and rear window.
    painter.setBrush(QColor(0x1A, 0x1D, 0x22));
    painter.setPen(QPen(kFrameLine.lighter(140), 1.0));
    // The windscreen at 20 percent and the rear window at 66 percent are fractions of the body, so
    // they follow the picture's size.
    painter.drawRoundedRect(QRectF(body.left() + body.width() * 0.12, body.top() + body.height() * 0.20,
                                   body.width() * 0.76, body.height() * 0.11),
                            4, 4);
    painter.drawRoundedRect(QRectF(body.left() + body.width() * 0.16, body.top() + body.height() * 0.66,
                                   body.width() * 0.68, body.height() * 0.08),
                            4, 4);

    // The speaker radius is 4.5 percent of the picture width; the subwoofers get 1.35 times that.
    const double r = w * 0.045;
    // A speaker is a dark disc with a lighter rim and a solid dot of 45 percent of its radius in
    // its own colour.
    const auto speaker = [&](QPointF centre, const QColor& colour, double radius)
    {
        painter.setPen(QPen(colour.lighter(130), 1.2));
        painter.setBrush(colour.darker(160));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, radius * 0.45, radius * 0.45);
    };
    const QColor door(0x8A, 0x92, 0x9E);
    // The door speakers sit on the body's sides, pulled in by a fifth of their radius.
    const double left = body.left() + r * 0.2;
    const double right = body.right() - r * 0.2;
    speaker(QPointF(left, body.top() + body.height() * 0.40), door, r);
    speaker(QPointF(right, body.top() + body.height() * 0.40), door, r);
    speaker(QPointF(left, body.top() + body.height() * 0.56), door, r);
    speaker(QPointF(right, body.top() + body.height() * 0.56), door, r);
    // CH5 in green and CH6 in blue, the channels' own curve colours.
    const QColor ch5(0, 255, 0);
    const QColor ch6(0x3C, 0x6E, 0xFF);
    const double subY = body.top() + body.height() * 0.86;
    // The dual layout puts both subwoofers side by side at 86 percent of the height; otherwise CH5
    // becomes the dash centre speaker at 12 percent, and a single CH6 subwoofer sits in the boot.
    if (dualSub)
    {
        speaker(QPointF(body.center().x() - body.width() * 0.22, subY), ch5, r * 1.35);
        speaker(QPointF(body.center().x() + body.width() * 0.22, subY), ch6, r * 1.35);
    }
    else
    {
        speaker(QPointF(body.center().x(), body.top() + body.height() * 0.12), ch5, r);
        speaker(QPointF(body.center().x(), subY), ch6, r * 1.35);
    }

    painter.setBrush(Qt::NoBrush);
    // The frame is drawn last so it stays on top of the ground and the car.
    painter.setPen(QPen(hot ? kAccent : kFrameLine.lighter(160), 2.0));
    painter.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), kCornerRadius, kCornerRadius);
}

// The logo: a speaker's rings in the accent colour over the program's name on the left third,
// the rest a plain dark area for the texts laid over it.
void DrawLogoPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry)
{
    painter.fillRect(area, kGraphiteTop.darker(115));
    // The logo column is 34 percent of the width but no wider than 85 percent of the height. For
    // 300 by 60 that is min(102, 51) = 51 px.
    const double logoWidth = std::min(area.width() * 0.34, area.height() * 0.85);
    const QRectF logo(area.left(), area.top(), logoWidth, area.height());
    QLinearGradient side(logo.topLeft(), logo.bottomLeft());
    side.setColorAt(0.0, kGraphiteTop);
    side.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(logo, side);
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.drawLine(QPointF(logo.right() - 0.5, logo.top()), QPointF(logo.right() - 0.5, logo.bottom()));

    const QPointF centre(logo.center().x(), logo.top() + logo.height() * 0.40);
    const double radius = logoWidth * 0.30;
    painter.setBrush(Qt::NoBrush);
    // The three rings shrink to 72 and 44 percent of the radius and fade to 70 and 40 percent
    // alpha.
    for (int ring = 0; ring < 3; ++ring)
    {
        QColor colour = kAccent;
        colour.setAlphaF(1.0 - ring * 0.3);
        painter.setPen(QPen(colour, 2.0));
        const double rr = radius * (1.0 - ring * 0.28);
        painter.drawEllipse(centre, rr, rr);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawEllipse(centre, radius * 0.16, radius * 0.16);

    const QString name = Lettering(entry, false);
    QFont font = LetteringFont(false, 13, 700);
    painter.setFont(font);
    painter.setPen(kCaption);
    // The name goes in an 18 px line, 6 px below the outer ring.
    painter.drawText(QRectF(logo.left(), centre.y() + radius + 6, logo.width(), 18), Qt::AlignCenter, name);
}

// The output editor's ground. Its rows are those of the editor's band columns, in pixels of the
// picture: the band numbers, the frequency, Q and gain fields, and the gain faders with their
// +20, 0 and -20 dB thumb positions. The lettering is the four row captions and the three scale
// marks, drawn in the margin left of the first column.
void DrawBandPanel(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, kGraphiteTop);
    gradient.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, gradient);

    struct Row
    {
        double top;
        double height;
    };
    // The rows and the fader box follow the panel's controls (its template in Arial 7: 1.25 px
    // per dialog unit across, 1.375 down); the captions fit left of band 1 at 49 px.
    constexpr Row kRows[] = {{5, 11}, {28, 12}, {48, 12}, {67, 12}};
    constexpr double kFaderTop = 85.0;
    constexpr double kFaderBottom = 193.0;
    constexpr double kScaleY[] = {97.0, 141.0, 185.0}; // +20, 0, -20 dB
    constexpr double kMargin = 46.0;

    painter.setPen(Qt::NoPen);
    // The row bands are the outline colour at partial alpha, 1 px taller than the row on each
    // side, so the gradient shows through.
    painter.setBrush(QColor(kOutline.red(), kOutline.green(), kOutline.blue(), 150));
    for (const Row& row : kRows)
        painter.drawRoundedRect(QRectF(4.0, row.top - 1.0, area.width() - 8.0, row.height + 2.0), 3.0, 3.0);
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.setBrush(Qt::NoBrush);
    // The fader box is padded 3.5 px around the fader travel.
    painter.drawRoundedRect(QRectF(4.5, kFaderTop - 3.5, area.width() - 9.0, kFaderBottom - kFaderTop + 7.0),
                            3.0, 3.0);
    // The scale lines are drawn without antialiasing so that the dots stay crisp; antialiasing is
    // turned back on for the captions.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 3; ++i)
    {
        // Only the middle scale line, the 0 dB mark, is solid and lighter; the +20 and -20 dB
        // lines are dotted.
        painter.setPen(
            QPen(i == 1 ? kFrameLine.lighter(150) : kFrameLine, 1.0, i == 1 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(kMargin, kScaleY[i]), QPointF(area.width() - 8.0, kScaleY[i]));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QStringList captions = Lettering(entry, chinese).split(QLatin1Char('|'));
    painter.setFont(LetteringFont(chinese, 11, 400));
    painter.setPen(kCaption);
    // Captions 0 to 3 label the rows; missing ones are just not drawn.
    for (int i = 0; i < 4 && i < captions.size(); ++i)
        painter.drawText(QRectF(8.0, kRows[i].top, kMargin - 10.0, kRows[i].height),
                         Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
    painter.setFont(LetteringFont(chinese, 10, 400));
    // Captions 4 to 6 are the scale marks. They are right-aligned to end at x 42, 4 px before the
    // scale lines start.
    for (int i = 0; i < 3 && 4 + i < captions.size(); ++i)
        painter.drawText(QRectF(8.0, kScaleY[i] - 7.0, kMargin - 12.0, 14.0),
                         Qt::AlignRight | Qt::AlignVCenter, captions[4 + i]);
}

void DrawEntry(QPainter& painter, const QRectF& area, const ArtEntry& entry, bool chinese)
{
    // Every ArtKind has a case; the two main view surfaces go to MainViewArt with the lettering
    // already chosen.
    switch (entry.kind)
    {
    case ArtKind::ButtonFace:
        DrawButtonFace(painter, area, entry, chinese);
        return;
    case ArtKind::CheckMark:
        DrawCheckMark(painter, area, entry);
        return;
    case ArtKind::CloseIcon:
        DrawCloseIcon(painter, area, entry);
        return;
    case ArtKind::Speaker:
        DrawSpeaker(painter, area, entry);
        return;
    case ArtKind::ProgressTrack:
        DrawProgressTrack(painter, area);
        return;
    case ArtKind::ProgressFill:
        DrawProgressFill(painter, area);
        return;
    case ArtKind::DialogPanel:
        DrawDialogPanel(painter, area, entry, chinese);
        return;
    case ArtKind::SliderTrack:
        DrawSliderTrack(painter, area, entry);
        return;
    case ArtKind::SliderThumb:
        DrawSliderThumb(painter, area, entry);
        return;
    case ArtKind::Wordmark:
        DrawWordmark(painter, area, entry);
        return;
    case ArtKind::MainBackground:
        DrawMainViewBackground(painter, area, Lettering(entry, chinese), chinese);
        return;
    case ArtKind::LockedBackground:
        DrawLockedBackground(painter, area, Lettering(entry, chinese), chinese);
        return;
    case ArtKind::MinimiseIcon:
        DrawMinimiseIcon(painter, area, entry);
        return;
    case ArtKind::ListFace:
        DrawListFace(painter, area, entry);
        return;
    case ArtKind::DelayPanel:
        DrawDelayPanel(painter, area, entry, chinese);
        return;
    case ArtKind::MixPanel:
        DrawMixPanel(painter, area, entry, chinese);
        return;
    case ArtKind::LabelledPanel:
        DrawLabelledPanel(painter, area, entry, chinese);
        return;
    case ArtKind::CarCentre:
        DrawCar(painter, area, entry, false);
        return;
    case ArtKind::CarDualSub:
        DrawCar(painter, area, entry, true);
        return;
    case ArtKind::LogoPanel:
        DrawLogoPanel(painter, area, entry);
        return;
    case ArtKind::BandPanel:
        DrawBandPanel(painter, area, entry, chinese);
        return;
    case ArtKind::LabelLinesPanel:
        DrawLabelLinesPanel(painter, area, entry, chinese);
        return;
    case ArtKind::CaptionPanel:
        DrawCaptionPanel(painter, area, entry, chinese);
        return;
    }
}

} // namespace

std::vector<ArtPainter::PanelItem> ArtPainter::PanelItems(const ArtEntry& entry, bool chinese)
{
    std::vector<PanelItem> items;
    // Only labelled panels carry item lettering; other kinds give an empty list.
    if (entry.kind != ArtKind::LabelledPanel)
        return items;
    for (QString item : Lettering(entry, chinese).split(QLatin1Char('|'), Qt::SkipEmptyParts))
    {
        PanelItem::Kind kind = PanelItem::Centred;
        // A leading '<', '>' or '#' marks a left-aligned, right-aligned or framed item and is
        // stripped; anything else is centred.
        if (item.startsWith(QLatin1Char('<')))
            kind = PanelItem::Left;
        else if (item.startsWith(QLatin1Char('>')))
            kind = PanelItem::Right;
        else if (item.startsWith(QLatin1Char('#')))
            kind = PanelItem::Frame;
        if (kind != PanelItem::Centred)
            item.remove(0, 1);
        // Only the first colon splits the item, so its text may contain further colons.
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QStringList numbers = item.left(colon).split(QLatin1Char(','));
        // An item needs exactly four numbers, x,y,w,h; otherwise it is skipped. A non-numeric part
        // reads as 0. For example "#10,20,100,50:Input" gives a frame at 10,20 of 100 by 50 with
        // caption "Input".
        if (numbers.size() != 4)
            continue;
        items.push_back({kind,
                         QRectF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(),
                                numbers[3].toDouble()),
                         item.mid(colon + 1)});
    }
    return items;
}

QImage ArtPainter::Render(const ArtEntry& entry, bool chinese)
{
    // The window surfaces cover every pixel of themselves: no clearing first, no alpha to blend.
    const bool opaque = entry.kind == ArtKind::MainBackground || entry.kind == ArtKind::LockedBackground ||
                        entry.kind == ArtKind::BandPanel;
    // A zero size is raised to 1 px, so even a table row without a size gives a non-null image.
    QImage image(std::max(1, entry.width), std::max(1, entry.height),
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Every other kind starts fully transparent, so whatever it leaves undrawn stays clear.
    if (!opaque)
        image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The opacity applies to everything drawn afterwards, so one setting greys out any kind of
    // picture.
    if (entry.state == ArtState::Disabled)
        painter.setOpacity(kDisabledOpacity);
    DrawEntry(painter, QRectF(image.rect()), entry, chinese);
    return image;
}

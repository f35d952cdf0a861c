/*
 * Draws the program's icon in code and wraps it in a QIcon engine that renders only on demand. The
 * engine reports one square size and clamps any request to a square no larger than that. It
 * renders each side length through Render the first time it is asked for, then keeps the pixmap in
 * a map keyed by side, so later requests and paints reuse it.
 */
#include "ProgramIcon.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace
{
class ProgramIconEngine : public QIconEngine
{
public:
    explicit ProgramIconEngine(int size) : m_Size(size) {}

    QIconEngine* clone() const override { return new ProgramIconEngine(m_Size); }
    QString key() const override { return QStringLiteral("ProgramIconEngine"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_Size, m_Size)}; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Takes the smallest of width, height and the engine's size, as a square: a 48×32 request
        // on a 64 engine gives 32×32.
        const int side = std::min({size.width(), size.height(), m_Size});
        return {side, side};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = actualSize(size, mode, state).width();
        // An empty or negative request returns a null pixmap without rendering.
        if (side <= 0)
            return {};
        auto drawn = m_Drawn.find(side);
        if (drawn == m_Drawn.end())
            drawn = m_Drawn.emplace(side, QPixmap::fromImage(ProgramIcon::Render(side))).first;
        return drawn->second;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        painter->drawPixmap(
            QRect(rect.topLeft(), picture.size())
                .translated((rect.width() - picture.width()) / 2, (rect.height() - picture.height()) / 2),
            picture);
    }

private:
    int m_Size;
    std::map<int, QPixmap> m_Drawn;
};
} // namespace

QIcon ProgramIcon::Icon(int size)
{
    return QIcon(new ProgramIconEngine(size));
}

QImage ProgramIcon::Render(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // s converts units to pixels: at size 128 each unit is 2 pixels.
    const double s = size / 64.0; // drawn on a 64-unit square

    // The tile: graphite in a soft vertical gradient, a frame line in the group frames' colour.
    const QRectF tile(1.5 * s, 1.5 * s, 61 * s, 61 * s);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0x2A, 0x2E, 0x35));
    fill.setColorAt(1, QColor(0x1E, 0x21, 0x26));
    // Pen widths are kept at 1 px or more so the frame and grid lines stay visible at small sizes.
    painter.setPen(QPen(QColor(0x3C, 0x42, 0x4B), std::max(1.0, 1.5 * s)));
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, 10 * s, 10 * s);

    // The graph's grid.
    painter.setPen(QPen(QColor(62, 62, 65), std::max(1.0, 0.8 * s)));
    for (int i = 1; i < 4; ++i)
    {
        // Three inner grid lines each way: x at 20, 32 and 44 units, and y at 20.5, 29 and 37.5.
        const double x = (8 + 12 * i) * s;
        painter.drawLine(QPointF(x, 12 * s), QPointF(x, 46 * s));
        const double y = (12 + 8.5 * i) * s;
        painter.drawLine(QPointF(8 * s, y), QPointF(56 * s, y));
    }

    // An equaliser curve in the accent: a low shelf, a peak and a dip.
    QPainterPath curve;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i)
    {
        const double u = static_cast<double>(i) / steps;
        // bump is the height above the 31-unit baseline. It has a peak of 9 at u 0.38 and a dip of
        // 6 at u 0.75. A logistic shelf adds 4 below u of about 0.12 and falls to nearly 0 after
        // it.
        const double bump = 9 * std::exp(-std::pow((u - 0.38) / 0.11, 2)) -
                            6 * std::exp(-std::pow((u - 0.75) / 0.09, 2)) +
                            4 / (1 + std::exp((u - 0.12) / 0.04));
        const QPointF p((8 + 48 * u) * s, (31 - bump) * s);
        if (i == 0)
            curve.moveTo(p);
        else
            curve.lineTo(p);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x4F, 0xA3, 0xFF), 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(curve);
    // The peak's handle, as the graph marks the current band.
    painter.setPen(QPen(QColor(0xC9, 0xCE, 0xD6), 1.2 * s));
    painter.setBrush(QColor(0x4F, 0xA3, 0xFF));
    // Centred at u 0.38, y 31 − 9 = 22 units, which is where the curve peaks.
    painter.drawEllipse(QPointF((8 + 48 * 0.38) * s, (31 - 9) * s), 3.2 * s, 3.2 * s);

    // The six channels in their curve colours.
    const std::array<QColor, 6> channels{QColor(255, 14, 198), QColor(255, 0, 0), QColor(255, 127, 39),
                                         QColor(255, 180, 0),  QColor(0, 255, 0), QColor(0, 0, 255)};
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        painter.setBrush(channels[i]);
        // Swatches 5.6 units wide, set every 7.6 units, leave 2-unit gaps and run from x 10 to
        // 53.6.
        painter.drawRoundedRect(QRectF((10 + 7.6 * static_cast<double>(i)) * s, 51 * s, 5.6 * s, 5 * s),
                                1.2 * s, 1.2 * s);
    }
    // Ended here so painting on the image is complete before the image is returned.
    painter.end();
    return image;
}

#pragma once

// Every text a widget's own paint draws, as the paint draws it: the widget is rendered (without its
// children) onto a paint device that draws nothing and records each text item, with its font, its
// line's box, where its glyphs put ink and the part of it the painter's clip lets show, in the
// widget's pixels. This measures what the user sees of a control's texts, whatever the control is
// and however it lays them out.

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QScreen>
#include <QWidget>

#include <vector>

struct DrawnTextItem
{
    QString text;
    QFont font;
    QRectF ink;    // the advance box of the text: its width, from its ascent to its descent
    QRectF shows;  // the clip it was drawn under, within the widget
    QRectF glyphs; // where its glyphs put ink: the tight bounds of their outlines, below the baseline too
};

class TextInkRecorder
{
public:
    // The texts widget draws at its present size and state.
    static std::vector<DrawnTextItem> Record(QWidget& widget)
    {
        Device device(widget.size());
        widget.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        return device.engine.items;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice* device) override
        {
            m_Size = QSizeF(device->width(), device->height());
            return true;
        }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}

        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QTransform toDevice = painter()->deviceTransform();
            const QRectF ink = toDevice.mapRect(
                QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            QRectF shows(QPointF(0, 0), m_Size);
            if (painter()->hasClipping())
                shows &= toDevice.mapRect(painter()->clipBoundingRect());
            const QRectF outlines = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(at);
            items.push_back({item.text(), item.font(), ink, shows, toDevice.mapRect(outlines)});
        }

        std::vector<DrawnTextItem> items;

    private:
        QSizeF m_Size;
    };

    class Device : public QPaintDevice
    {
    public:
        explicit Device(const QSize& size) : m_Size(size) {}
        ~Device() override = default;
        QPaintEngine* paintEngine() const override { return &engine; }

        mutable Engine engine;

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const int dpiX = qRound(screen->logicalDotsPerInchX());
            const int dpiY = qRound(screen->logicalDotsPerInchY());
            switch (metric)
            {
            case PdmWidth:
                return m_Size.width();
            case PdmHeight:
                return m_Size.height();
            case PdmWidthMM:
                return m_Size.width() * 254 / (10 * dpiX);
            case PdmHeightMM:
                return m_Size.height() * 254 / (10 * dpiY);
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return dpiX;
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return dpiY;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            }
            return 0;
        }

    private:
        QSize m_Size;
    };
};

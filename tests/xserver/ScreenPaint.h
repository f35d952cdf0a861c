#pragma once

// What a window shows on a real X server, read back from the server: the root window's pixels in
// the window's area (QScreen::grabWindow of the root), which are what the user sees, against what
// the window paints itself (QWidget::grab, rendered in the process). A window that was mapped but
// never painted shows the server's black there, or whatever lay under it when it opened. Where
// other windows stand above it in the server's stacking, the screen shows them, and the window is
// not judged there.

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace screenpaint
{
// Two colours count as one within this much in each channel.
inline constexpr int kTolerance = 40;
// What the screen shows is the widget's paint when this share of its pixels agree with it: a
// little room for what changes between the two reads (a caret, a level lamp, the pointer's hover).
inline constexpr double kAgreeing = 0.9;
// A control that draws ink shows at least this share of it.
inline constexpr double kInkShown = 0.5;

inline bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// The colour most of the image has.
inline QRgb Fill(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0;
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The pixels of area that differ from fill in own, and how many of them the screen shows alike.
struct Ink
{
    long drawn = 0;
    long shown = 0;
};

inline Ink InkIn(const QImage& screen, const QImage& own, const QRect& area, QRgb fill)
{
    Ink ink;
    const QRect r = area.intersected(own.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
        {
            if (Near(own.pixel(x, y), fill))
                continue;
            ++ink.drawn;
            ink.shown += Near(screen.pixel(x, y), own.pixel(x, y)) ? 1 : 0;
        }
    return ink;
}

// The share of pixels in which two images of one size agree.
inline double Agreeing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    long agreeing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            agreeing += Near(a.pixel(x, y), b.pixel(x, y)) ? 1 : 0;
    return static_cast<double>(agreeing) / (static_cast<double>(a.width()) * a.height());
}

// Under the windows above it, a window's paint counts as shown: screen takes own's pixels in
// covered.
inline void PaintCountsAsShown(QImage& screen, const QImage& own, const QRegion& covered)
{
    if (covered.isEmpty())
        return;
    QPainter painter(&screen);
    painter.setClipRegion(covered);
    painter.drawImage(0, 0, own);
}

// The part of widget that lies on its window's screen, in widget coordinates.
inline QRect OnItsScreen(const QWidget& widget)
{
    const QRect global(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QRect visible = global.intersected(widget.screen()->geometry());
    return visible.translated(-global.topLeft());
}

// A reply of the server, freed as xcb wants.
template <class Reply> using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> XReply<Reply> Held(Reply* reply)
{
    return XReply<Reply>(reply, &std::free);
}

// The windows the server stacks above window, its siblings under the root after it.
inline std::vector<xcb_window_t> StackedAbove(xcb_connection_t* connection, xcb_window_t window)
{
    const auto own = Held(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!own)
        return {};
    const auto root = Held(xcb_query_tree_reply(connection, xcb_query_tree(connection, own->root), nullptr));
    if (!root)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(root.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(root.get());
    const xcb_window_t* at = std::find(children, end, window);
    return at == end ? std::vector<xcb_window_t>() : std::vector<xcb_window_t>(at + 1, end);
}

// Where a window lies on the screen, with its border; empty while it is not mapped.
inline QRect MappedArea(xcb_connection_t* connection, xcb_window_t window)
{
    const auto attributes = Held(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    const auto geometry =
        Held(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return {};
    const int border = 2 * geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + border, geometry->height + border};
}

// Where the windows that the server stacks above widget's window lie on the screen, in global
// coordinates.
inline QRegion CoveredFromAbove(const QWidget& widget)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return {};
    xcb_connection_t* connection = x11->connection();
    QRegion covered;
    for (const xcb_window_t above :
         StackedAbove(connection, static_cast<xcb_window_t>(widget.window()->winId())))
        covered += MappedArea(connection, above);
    return covered;
}

// What the X server holds in that part of widget.
inline QImage OnScreen(const QWidget& widget)
{
    QScreen* screen = widget.screen();
    const QRect part = OnItsScreen(widget);
    const QPoint at = widget.mapToGlobal(part.topLeft()) - screen->geometry().topLeft();
    return screen->grabWindow(0, at.x(), at.y(), part.width(), part.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// That part as widget paints it, over whatever its window paints under it.
inline QImage OwnPaint(QWidget& widget)
{
    QWidget& window = *widget.window();
    const QRect part = OnItsScreen(widget).translated(widget.mapTo(&window, QPoint(0, 0)));
    return window.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

// The controls of widget whose text or look a person reads: labels, buttons, fields.
inline std::vector<QWidget*> ReadControls(QWidget& widget)
{
    std::vector<QWidget*> controls;
    for (QWidget* child : widget.findChildren<QWidget*>())
    {
        if (child->isWindow() || !child->isVisibleTo(&widget) || child->geometry().isEmpty())
            continue;
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
            qobject_cast<QLineEdit*>(child))
            controls.push_back(child);
    }
    return controls;
}

// Why what the X server shows of widget is not widget's paint; empty when it is. The widget's
// window must be exposed; its own paint gives the fill and where each control's ink is.
inline std::string Fault(QWidget& widget, QImage* screenImage = nullptr)
{
    const QWindow* handle = widget.window()->windowHandle();
    if (handle == nullptr || !handle->isExposed())
        return "not exposed";
    if (OnItsScreen(widget).isEmpty())
        return "not on the screen";
    QImage screen = OnScreen(widget);
    const QImage own = OwnPaint(widget);
    if (screenImage != nullptr)
        *screenImage = screen;
    if (screen.size() != own.size())
        return "the screen's picture and the paint differ in size";
    const QRegion covered =
        CoveredFromAbove(widget).translated(-widget.mapToGlobal(OnItsScreen(widget).topLeft()));
    if ((QRegion(screen.rect()) - covered).isEmpty())
        return "other windows cover it wholly";
    PaintCountsAsShown(screen, own, covered);
    std::ostringstream fault;
    const QRgb screenFill = Fill(screen);
    if (InkIn(screen, screen, screen.rect(), screenFill).drawn == 0)
        fault << "the screen shows one colour, #" << std::hex << (screenFill & 0xffffffu) << std::dec << "; ";
    const double agreeing = Agreeing(screen, own);
    if (agreeing < kAgreeing)
        fault << "only " << static_cast<int>(agreeing * 100) << "% of the pixels show the paint; ";
    const QRgb fill = Fill(own);
    for (QWidget* control : ReadControls(widget))
    {
        const QRect area(control->mapTo(&widget, QPoint(0, 0)) - OnItsScreen(widget).topLeft(),
                         control->size());
        const Ink ink = InkIn(screen, own, area, fill);
        if (ink.drawn > 0 && ink.shown < ink.drawn * kInkShown)
            fault << control->metaObject()->className() << " at " << area.x() << "," << area.y() << " shows "
                  << ink.shown << " of its " << ink.drawn << " ink pixels; ";
    }
    return fault.str();
}
} // namespace screenpaint

// The program's menus as the QMenus a person sees: where one opens against its position, across
// (its left edge or its middle there) and down (its top there, or its bottom where the screen
// ends), and always wholly on the screen.

#include "WidgetTest.h"

#include "ParamName.h"
#include "PopupMenuPort.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <string>

namespace
{

struct MenuPlaceCase
{
    const char* name;
    MenuAlign align;
    // The position in the screen's available area, and where the menu of a size should stand.
    std::function<QPoint(const QRect& area)> at;
    std::function<QRect(const QRect& area, const QPoint& at, const QSize& menu)> expected;
};

class PopupMenuPlace : public WidgetTest, public testing::WithParamInterface<MenuPlaceCase>
{
protected:
    // Runs the menu through the program's own port and reads where it stands while it is open;
    // it is closed as soon as it is.
    static QRect OpenAt(const QPoint& at, MenuAlign align)
    {
        QRect got;
        QTimer::singleShot(0,
                           [&got]
                           {
                               if (QWidget* menu = QApplication::activePopupWidget())
                               {
                                   got = menu->geometry();
                                   menu->close();
                               }
                           });
        const std::vector<MenuEntry> entries{MenuEntry::Item(1, QStringLiteral("Load")),
                                             MenuEntry::Item(2, QStringLiteral("Save")),
                                             MenuEntry::Item(3, QStringLiteral("Delete"))};
        EXPECT_EQ(RunPopupMenu(entries, at, nullptr, align), 0) << "a menu closed unpicked gives nothing";
        return got;
    }
};

TEST_P(PopupMenuPlace, OpensWhereItsAlignmentPutsItAndStaysOnTheScreen)
{
    const MenuPlaceCase& c = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint at = c.at(area);
    const QRect got = OpenAt(at, c.align);
    ASSERT_FALSE(got.isEmpty()) << "the menu never opened";
    EXPECT_EQ(got, c.expected(area, at, got.size()));
    EXPECT_TRUE(area.contains(got));
}

QRect CentredBelow(const QRect&, const QPoint& at, const QSize& menu)
{
    return {QPoint(at.x() - menu.width() / 2, at.y()), menu};
}

INSTANTIATE_TEST_SUITE_P(
    Places, PopupMenuPlace,
    testing::Values(
        MenuPlaceCase{"CentredInTheMiddle", MenuAlign::Centre, [](const QRect& a) { return a.center(); },
                      CentredBelow},
        MenuPlaceCase{"CornerInTheMiddle", MenuAlign::Left, [](const QRect& a) { return a.center(); },
                      [](const QRect&, const QPoint& at, const QSize& menu) { return QRect(at, menu); }},
        MenuPlaceCase{"CentredAtTheLeftEdge", MenuAlign::Centre,
                      [](const QRect& a) { return QPoint(a.left() + 4, a.center().y()); },
                      [](const QRect& a, const QPoint& at, const QSize& menu)
                      { return QRect(QPoint(a.left(), at.y()), menu); }},
        MenuPlaceCase{"CentredAtTheRightEdge", MenuAlign::Centre,
                      [](const QRect& a) { return QPoint(a.right() - 4, a.center().y()); },
                      [](const QRect& a, const QPoint& at, const QSize& menu)
                      { return QRect(QPoint(a.right() + 1 - menu.width(), at.y()), menu); }},
        MenuPlaceCase{"CentredAtTheBottomOpensUpwards", MenuAlign::Centre,
                      [](const QRect& a) { return QPoint(a.center().x(), a.bottom() - 4); },
                      [](const QRect&, const QPoint& at, const QSize& menu)
                      { return QRect(QPoint(at.x() - menu.width() / 2, at.y() - menu.height()), menu); }}),
    NameBy([](const MenuPlaceCase& c) { return std::string(c.name); }));

} // namespace

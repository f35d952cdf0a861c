/*
 * Builds a QMenu from MenuEntry descriptions and runs it, or hands the descriptions to a port
 * installed in its place. Current() returns the installed port if there is one, otherwise a static
 * QMenu port. RunPopupMenu goes through Current(), so installing a port redirects every menu run
 * that way.
 */
#include "PopupMenuPort.h"

#include "ScreenPlacement.h"

#include <QAction>
#include <QMenu>

namespace
{
void Fill(QMenu& menu, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries)
    {
        if (entry.IsSeparator())
        {
            menu.addSeparator();
            continue;
        }
        // An entry with a submenu is built recursively, and its own command is never reported.
        if (!entry.submenu.empty())
        {
            QMenu* sub = menu.addMenu(entry.text);
            sub->setEnabled(entry.enabled);
            Fill(*sub, entry.submenu);
            continue;
        }
        QAction* action = menu.addAction(entry.text);
        action->setData(entry.command);
        action->setEnabled(entry.enabled);
        // Only a checked entry is made checkable, so unchecked entries carry no check mark.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
    }
}

class QtPopupMenuPort : public PopupMenuPort
{
public:
    int Run(const std::vector<MenuEntry>& entries, const QPoint& globalPos, QWidget* parent,
            MenuAlign align) override
    {
        QMenu menu(parent);
        Fill(menu, entries);
        // The menu's size is taken before it opens so that it can be placed on the screen.
        const QSize size = menu.sizeHint();
        // Centre moves the anchor left by half the menu's width: a menu 200 wide at x 500 opens
        // from x 400.
        const QPoint anchor =
            align == MenuAlign::Centre ? globalPos - QPoint(size.width() / 2, 0) : globalPos;
        const QRect place = ScreenPlacement::BelowOrAbove(
            QRect(anchor, QSize(0, 0)), 0, size, ScreenPlacement::AvailableAreaAt(globalPos, parent));
        const QAction* picked = menu.exec(place.topLeft());
        // Fill stored each action's command id in its data.
        return picked != nullptr ? picked->data().toInt() : 0;
    }
};

// Not owned; Install only stores the pointer.
PopupMenuPort* g_Installed = nullptr;
} // namespace

PopupMenuPort& PopupMenuPort::Current()
{
    static QtPopupMenuPort qt;
    return g_Installed != nullptr ? *g_Installed : qt;
}

void PopupMenuPort::Install(PopupMenuPort* port)
{
    g_Installed = port;
}

int RunPopupMenu(const std::vector<MenuEntry>& entries, const QPoint& globalPos, QWidget* parent,
                 MenuAlign align)
{
    return PopupMenuPort::Current().Run(entries, globalPos, parent, align);
}

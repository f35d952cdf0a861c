#pragma once

// The one way the program runs a popup menu. A menu is a plain description (entries with their
// command ids, texts, check marks and submenus); the program runs it as a QMenu at a screen
// position (down from it, or up from it where the screen ends, and always wholly on the screen:
// ScreenPlacement), with its left edge or its middle at the position's x; tests install a port
// that picks an entry by command id, so no menu ever waits for a person there.

#include <QPoint>
#include <QString>

#include <vector>

class QWidget;

struct MenuEntry
{
    int command = 0; // 0 with an empty text: a separator
    QString text;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuEntry> submenu; // non-empty: the entry opens this submenu

    static MenuEntry Separator() { return {}; }
    static MenuEntry Item(int command, const QString& text)
    {
        MenuEntry entry;
        entry.command = command;
        entry.text = text;
        return entry;
    }
    bool IsSeparator() const { return command == 0 && text.isEmpty() && submenu.empty(); }
};

// Where a menu stands across its position: its left edge there, or its middle (a menu centred on
// the pointer). Either way its top is at the position, unless the screen ends below.
enum class MenuAlign
{
    Left,
    Centre,
};

class PopupMenuPort
{
public:
    virtual ~PopupMenuPort() = default;
    // The command id of the entry picked, 0 when the menu was dismissed.
    virtual int Run(const std::vector<MenuEntry>& entries, const QPoint& globalPos, QWidget* parent,
                    MenuAlign align) = 0;

    static PopupMenuPort& Current();
    // nullptr goes back to the QMenu one. The caller keeps port alive while installed.
    static void Install(PopupMenuPort* port);
};

// Runs a menu through the current port.
int RunPopupMenu(const std::vector<MenuEntry>& entries, const QPoint& globalPos, QWidget* parent,
                 MenuAlign align = MenuAlign::Left);

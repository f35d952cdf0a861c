#pragma once

// The popup of the drop-down list buttons: a frameless top-level window holding the list (control
// id 1825). It is created hidden and shown only by its button, so it never takes the keyboard from
// a field while it is not on screen. A pick hides it and sends UM_LIST_SELECT (index, 0) to its
// owner; any other way of closing it (Escape, a click elsewhere) puts back the selection it opened
// with, which is the one the button shows, and notifies nobody.

#include <QPointer>
#include <QWidget>

class CDropListBox;

class CDropWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListId = 1825;

    // owner receives the picks and is the window the popup belongs to.
    explicit CDropWnd(QWidget* owner);

    CDropListBox* List() const { return m_List; }
    // Shows the popup over rect (screen coordinates) with the keyboard in its list.
    void ShowAt(const QRect& rect);
    QObject* Owner() const { return m_Owner; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnPicked(int index);
    void OnCancelled();

    QPointer<QWidget> m_Owner;
    CDropListBox* m_List = nullptr;
    bool m_Picking = false;
    int m_OpenedWith = -1;
};

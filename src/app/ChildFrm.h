#pragma once

// The one child frame: it holds the main view and fills the main frame, so its own size never
// shows.

#include <QWidget>

class CChildFrame : public QWidget
{
    Q_OBJECT

public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Puts view into the frame, filling it.
    void SetView(QWidget* view);
    QWidget* View() const { return m_View; }

private:
    QWidget* m_View = nullptr;
};

#pragma once

// Counts the paint events widgets receive while it lives: those of one widget, or of every widget
// of the application.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <map>

class PaintRecorder : public QObject
{
public:
    // Every widget of the application.
    PaintRecorder() : m_Watched(qApp) { m_Watched->installEventFilter(this); }
    // Only widget.
    explicit PaintRecorder(QWidget* widget) : m_Watched(widget) { m_Watched->installEventFilter(this); }
    ~PaintRecorder() override { m_Watched->removeEventFilter(this); }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    int Count(const QObject* widget) const
    {
        const auto found = m_Paints.find(widget);
        return found == m_Paints.end() ? 0 : found->second;
    }
    bool Has(const QObject* widget) const { return Count(widget) != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_Paints[watched];
        return false;
    }

private:
    QObject* m_Watched;
    std::map<const QObject*, int> m_Paints;
};

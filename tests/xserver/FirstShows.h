#pragma once

// What the X server showed of each window at its first show: looked at the moment the program has
// handled the window's first expose since it was shown. Handling an expose is where Qt paints the
// window and hands the paint to the server, so a window whose paint is not on the server then shows
// the user a blank or stale area until some later event paints it. Nothing is waited for: the reads
// of the screen are requests on the program's own connection to the server, which the server
// answers only after every drawing request the program sent before them.
//
// FirstShowApplication tells FirstShows of every expose it has delivered and of every window it
// hides. What the report of a fault needs (the window's class and text) is kept with it, since a
// box is often gone by the time the test reports.

#include "GalleryFolder.h"
#include "ScreenPaint.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// One window's first show.
struct FirstShow
{
    // Null once the window is gone.
    QPointer<QWidget> window;
    std::string className;
    // A box's text, a menu's items, else the window's title.
    std::string text;
    // Why the server did not show the window's paint; empty when it did.
    std::string fault;

    std::string Describe() const { return text.empty() ? className : className + " \"" + text + "\""; }
    // The fault after the window's class and text; empty when there is none.
    std::string Report() const { return fault.empty() ? std::string() : Describe() + ": " + fault; }
};

class FirstShows
{
public:
    static FirstShows& Instance()
    {
        static FirstShows shows;
        return shows;
    }

    // The program has handled an expose of handle: the first one of a window's show is looked at
    // now.
    void ExposeHandled(const QWindow& handle)
    {
        if (!handle.isExposed())
            return;
        QWidget* window = WindowOf(handle);
        if (window == nullptr || !window->isVisible() || Of(*window).has_value())
            return;
        std::erase_if(m_Shows, [](const FirstShow& show) { return show.window.isNull(); });
        m_Shows.push_back(LookAt(*window));
    }

    // The window is hidden: its next show is looked at anew.
    void Hidden(const QWidget& window)
    {
        std::erase_if(m_Shows, [&window](const FirstShow& show) { return show.window.data() == &window; });
    }

    // The window's first show, once the program has handled its first expose since it was shown;
    // nothing before.
    std::optional<FirstShow> Of(const QWidget& window) const
    {
        const auto show = std::find_if(m_Shows.begin(), m_Shows.end(),
                                       [&window](const FirstShow& s) { return s.window.data() == &window; });
        if (show == m_Shows.end())
            return std::nullopt;
        return *show;
    }

    // What the server shows of window (or of a part of one) now. What the screen showed instead of
    // the paint goes to the gallery, named after the test and the window's class.
    static FirstShow LookAt(QWidget& window)
    {
        FirstShow show{&window, window.metaObject()->className(), TextOf(window), {}};
        QImage screen;
        show.fault = screenpaint::Fault(window, &screen);
        if (!show.fault.empty() && !screen.isNull())
            SaveScreen(screen, show.className);
        return show;
    }

private:
    static void SaveScreen(const QImage& screen, const std::string& className)
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        if (test == nullptr)
            return;
        QString name = QStringLiteral("first-paint-%1-%2-%3")
                           .arg(QString::fromLatin1(test->test_suite_name()),
                                QString::fromLatin1(test->name()), QString::fromStdString(className));
        SaveToGallery(screen, name.replace(QLatin1Char('/'), QLatin1Char('-')));
    }

    static QWidget* WindowOf(const QWindow& handle)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowHandle() == &handle)
                return window;
        return nullptr;
    }

    static std::string TextOf(const QWidget& window)
    {
        if (const auto* box = qobject_cast<const QMessageBox*>(&window))
            return box->text().toStdString();
        if (const auto* menu = qobject_cast<const QMenu*>(&window))
        {
            QStringList texts;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    texts << action->text();
            return texts.join(QLatin1Char('|')).toStdString();
        }
        return window.windowTitle().toStdString();
    }

    std::vector<FirstShow> m_Shows;
};

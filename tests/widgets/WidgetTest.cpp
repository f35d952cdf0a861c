#include "WidgetTest.h"

#include "ArtLibrary.h"
#include "InputState.h"
#include "WidgetsState.h"

#include <QPainter>
#include <QPalette>
#include <QTest>

const QColor WidgetTest::kHostColour(40, 90, 60);

void WidgetTest::SetUp()
{
    ResetWidgetsState();
    ArtLibrary::ForgetMissing();
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, kHostColour);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    host.resize(640, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ParkPointer();
}

void WidgetTest::ParkPointer()
{
    // Away from every control, so that a control shown later does not start under the pointer.
    QTest::mouseMove(&host, QPoint(host.width() - 1, host.height() - 1));
    QCoreApplication::processEvents();
}

void WidgetTest::TearDown()
{
    // Released while the host is alive, so that a control still holding the press gets its release.
    ReleaseHeldInput(&host);
    EXPECT_EQ(ArtLibrary::MissingIds(), std::vector<int>{}) << "art ids asked for in vain";
    // A test's language source may read a local of the test, gone once it has ended.
    ResetWidgetsState();
}

void WidgetTest::HoverOver(QWidget* widget)
{
    QWidget* window = widget->window();
    QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
    QCoreApplication::processEvents();
    QTest::mouseMove(widget, widget->rect().center());
    QCoreApplication::processEvents();
}

void WidgetTest::MoveAwayFrom(QWidget* widget)
{
    const QPoint away = widget->geometry().bottomRight() + QPoint(40, 40);
    QTest::mouseMove(&host, away);
    QCoreApplication::processEvents();
}

QImage WidgetTest::OverHost(const QImage& image)
{
    QImage shown(image.size(), QImage::Format_RGB32);
    shown.fill(kHostColour);
    QPainter painter(&shown);
    painter.drawImage(0, 0, image);
    return shown;
}

QImage WidgetTest::Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::vector<RecordedMessage> WidgetTest::HostMessages(const std::string& name) const
{
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& message : host.messages)
    {
        if (message.name == name)
            found.push_back(message);
    }
    return found;
}

#pragma once

// What one Qt test leaves of the pointer and the keyboard must not reach the next one: QTest keeps
// the mouse buttons it pressed until they are released, the application keeps the buttons and
// modifiers of the last synthetic events, and a grab or an open popup outlives the test that made
// it. ReleaseHeldInput undoes all of it; QtTestApplication runs it after every test.

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

inline void ReleaseHeldInput(QWidget* target = nullptr)
{
    // A release to a widget of our own when the test's widgets are gone: the application takes the
    // state of the buttons and modifiers from every synthetic event, delivered or not.
    QWidget sink;
    QWidget* to = target ? target : &sink;
    const Qt::MouseButtons held = QTestPrivate::qtestMouseButtons | QGuiApplication::mouseButtons();
    for (const Qt::MouseButton button :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
    {
        if (held.testFlag(button))
            QTest::mouseRelease(to, button, Qt::NoModifier, to->rect().bottomRight());
    }
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    if (QGuiApplication::keyboardModifiers() != Qt::NoModifier)
        QTest::keyRelease(to, Qt::Key_Shift, Qt::NoModifier);
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber())
        grabber->releaseKeyboard();
    for (int i = 0; i < 16 && QApplication::activePopupWidget() != nullptr; ++i)
        QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();
}

// Runs ReleaseHeldInput after every test, whatever its fixture.
class ReleaseHeldInputAfterEachTest : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (QCoreApplication::instance() != nullptr)
            ReleaseHeldInput();
    }
};

#include "WidgetTest.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

// A test that ends with a mouse button and a modifier held must leave nothing held for the test
// after it: gtest runs the two in this order unless shuffled, and in any order each must pass.
namespace
{
class InputStateTest : public WidgetTest
{
};

TEST_F(InputStateTest, ATestMayEndWithAButtonAndAModifierHeld)
{
    auto* button = new QPushButton(QStringLiteral("Hold"), &host);
    button->setGeometry(10, 10, 80, 30);
    button->show();
    QTest::keyPress(button, Qt::Key_Control, Qt::ControlModifier);
    QTest::mousePress(button, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_TRUE(QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));
    EXPECT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    EXPECT_TRUE(button->isDown());
}

TEST_F(InputStateTest, TheNextTestStartsWithNothingHeld)
{
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A plain move now is a hover, not a drag.
    auto* button = new QPushButton(QStringLiteral("Hover"), &host);
    button->setGeometry(10, 10, 80, 30);
    button->show();
    HoverOver(button);
    EXPECT_FALSE(button->isDown());
}
} // namespace

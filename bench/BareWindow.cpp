// The yardstick of the start-up benchmark: a bare Qt Widgets window of the main window's size,
// started the same way; it prints "painted" once it has been painted.

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace
{
class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0x1E, 0x21, 0x26));
        if (!m_Painted)
        {
            m_Painted = true;
            QMetaObject::invokeMethod(
                this,
                []
                {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
    }

private:
    bool m_Painted = false;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(1284, 669);
    window.show();
    return QApplication::exec();
}

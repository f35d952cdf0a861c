// The yardstick of the start-up benchmark: a bare Qt Widgets window of the main window's size,
// started the same way; it prints "painted" once it has been painted.
//   qad-bare-window [EDITS_SHOWN EDITS_HIDDEN OTHERS_SHOWN OTHERS_HIDDEN]
// With the four counts it also holds that many stock line edits (each showing a short number) and
// plain filled widgets, shown or hidden: what Qt alone costs to build and paint a window with as
// many widgets as the main window, beside what the program's own work adds.

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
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

// The children sit in a grid of small cells, as a window of many fields and buttons has them.
void AddStockWidgets(QWidget& window, const std::array<int, 4>& counts)
{
    int next = 0;
    const auto place = [&next](QWidget* child, bool shown)
    {
        constexpr int kColumns = 20;
        constexpr int kRows = 20;
        child->setGeometry(10 + (next % kColumns) * 62, 10 + (next / kColumns % kRows) * 32, 58, 22);
        ++next;
        if (!shown)
            child->hide();
    };
    for (int i = 0; i < counts[0] + counts[1]; ++i)
    {
        auto* edit = new QLineEdit(&window);
        edit->setText(QString::number(i));
        place(edit, i < counts[0]);
    }
    for (int i = 0; i < counts[2] + counts[3]; ++i)
    {
        auto* plain = new QWidget(&window);
        plain->setAutoFillBackground(true);
        place(plain, i < counts[2]);
    }
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(1284, 669);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 5)
    {
        std::array<int, 4> counts{};
        for (std::size_t i = 0; i < counts.size(); ++i)
            counts[i] = std::max(0, arguments[static_cast<int>(i) + 1].toInt());
        AddStockWidgets(window, counts);
    }
    window.show();
    return QApplication::exec();
}

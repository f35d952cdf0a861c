#include "DataDefine.h"
#include "MessageSink.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(g_ProductTitle));

    g_Language = 0;
    g_MsgLanguage = 0;
    InitData();
    SetMessageSink([](const std::string& text) {
        QMessageBox::warning(nullptr, QString::fromLatin1(g_ProductTitle), QString::fromStdString(text));
    });

    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(g_ProductTitle));
    auto* title = new QLabel(QString::fromLatin1(g_ProductTitle), &window);
    title->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(title);
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}

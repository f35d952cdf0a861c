// qad-icon OUT.png [SIZE]: writes the program's icon as a PNG. Run by the build (no display needed)
// for the desktop entry's icon.

#include "ProgramIcon.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: qad-icon OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024)
    {
        std::fprintf(stderr, "qad-icon: size %s is not between 16 and 1024\n", argv[2]);
        return 2;
    }
    // Drawing needs no window system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!ProgramIcon::Render(size).save(QString::fromLocal8Bit(argv[1]), "PNG"))
    {
        std::fprintf(stderr, "qad-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

#include "DataDefine.h"
#include "HidapiPort.h"
#include "KVR6App.h"
#include "KVR6View.h"
#include "MessageSink.h"
#include "MsgBox.h"
#include "ProgramIcon.h"
#include "ProgramOptions.h"
#include "ProgramVersion.h"
#include "SocketPort.h"
#include "StartHeap.h"

#include <QApplication>
#include <QIcon>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// QAD_HID_SOCKET=PATH talks to a simulated amplifier (or any peer) on a Unix socket instead of
// the USB bus.
std::unique_ptr<HidPort> MakePort()
{
    const char* socket = std::getenv("QAD_HID_SOCKET");
    if (socket && *socket)
        return std::make_unique<SocketPort>(socket);
    return std::make_unique<HidapiPort>();
}
} // namespace

int main(int argc, char* argv[])
{
    const ProgramOptions options = ReadProgramOptions(argc, argv);
    if (options.version || options.help)
    {
        std::fputs((options.version ? VersionLine() + "\n" : HelpText()).c_str(), stdout);
        return 0;
    }

    // The heap holds some 15 MiB by the first paint.
    ReserveStartHeap(std::size_t{16} << 20);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(g_ProductTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QApplication::setWindowIcon(ProgramIcon::Icon(256));

    SetMessageSink(ShowModelMessageBox);
    // QAD_REPORT_FIRST_PAINT=1 prints one line once the main view is on the screen (start-up
    // measurements).
    if (const char* report = std::getenv("QAD_REPORT_FIRST_PAINT"); report && *report)
        CKVR6View::SetFirstPaintHook(
            []
            {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
            });

    CKVR6App program(MakePort);
    if (!program.InitInstance(QApplication::arguments()))
        return program.ExitCode();
    const int result = QApplication::exec();
    program.ExitInstance();
    return result;
}

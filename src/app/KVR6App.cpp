#include "KVR6App.h"

#include "ArtLibrary.h"
#include "ChildFrm.h"
#include "FStatic.h"
#include "HidPort.h"
#include "KVR6Doc.h"
#include "KVR6View.h"
#include "MainFrm.h"
#include "ProgramFont.h"
#include "ProgramIcon.h"
#include "ViewServices.h"

#include <QApplication>
#include <QIcon>

#include <chrono>

std::int64_t g_PerfFrequency = 0;
QFont g_Font12;
QFont g_Font14;
QFont g_Font16;
QFont g_Font18;
QColor g_DialogBrush;

namespace
{
constexpr int kSmallIconSize = 32;

void ResetSharedFonts()
{
    g_Font14 = ProgramFont::Arial(14);
    g_Font12 = ProgramFont::Arial(12);
    g_Font16 = ProgramFont::Arial(16);
    g_Font18 = ProgramFont::Arial(18);
    g_DialogBrush = QColor(227, 228, 238);
}
} // namespace

// Left out: the first-paint hook (CKVR6View::SetFirstPaintHook) belongs to whoever installed it,
// main for its start-up measurement.
void ResetAppState()
{
    ResetDialogsState();
    g_PerfFrequency = std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num;
    ResetSharedFonts();
    g_CurrentPage = 3;
    for (int& visible : g_CurveVisible)
        visible = 0;
}

CKVR6App::CKVR6App(PortFactory makePort, std::string claimsFolder)
    : m_MakePort(std::move(makePort)), m_ClaimsFolder(std::move(claimsFolder))
{
}

CKVR6App::~CKVR6App()
{
    ArtLibrary::FinishPreparing();
    // The frames (and the view with its transfer thread) go before the port and the document.
    m_MainFrame.reset();
    m_Document.reset();
    m_Port.reset();
}

bool CKVR6App::InitATL(const QStringList& arguments)
{
    for (const QString& argument : arguments)
    {
        if (argument.size() < 2 || (argument[0] != QLatin1Char('-') && argument[0] != QLatin1Char('/')))
            continue;
        const QString token = argument.mid(1);
        if (token.compare(QStringLiteral("UnregServer"), Qt::CaseInsensitive) == 0 ||
            token.compare(QStringLiteral("RegServer"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool CKVR6App::InitInstance(const QStringList& arguments)
{
    // 1 to 5. Nothing of the command line is acted on but the registration switches, which have
    // nothing to register here and end start-up successfully.
    m_ComInitialised = 1;
    if (!InitATL(arguments.mid(1)))
    {
        m_ComInitialised = 0;
        m_ExitCode = 0;
        return false;
    }
    // 7 to 10. Every start is in English, whatever the system's language; the parameter image,
    // the shared fonts and brush, the first page and channel: every value as a fresh program
    // holds it, whatever ran before in this process.
    ResetAppState();
    // The windows are laid out in Arial: it is every control's face unless it sets its own.
    QApplication::setFont(g_Font14);
    // The largest pictures of the first paint, the window's and the output editor's grounds and
    // the graph's watermark, are drawn on another thread while the windows are built.
    ArtLibrary::PrepareInBackground(
        {CKVR6View::kBackgroundEnglish, COutputDlg::kBackgroundEnglish, CFStatic::kWatermarkId});
    // 11, 12, 14. The document and the main frame with its icon.
    m_Document = std::make_unique<CKVR6Doc>();
    m_MainFrame = std::make_unique<CMainFrame>();
    m_MainFrame->setWindowIcon(ProgramIcon::Icon(kSmallIconSize));
    // 16. The one document's view in the child frame; its initial update connects.
    m_Port = m_MakePort();
    m_View = new CKVR6View(*m_Document, *m_Port, nullptr, SystemClock(), m_ClaimsFolder);
    m_MainFrame->ChildFrame()->SetView(m_View);
    m_View->OnInitialUpdate();
    // 17, 18. No menu bar; the frame shows with the view filling it.
    m_MainFrame->show();
    return true;
}

int CKVR6App::ExitInstance()
{
    m_ComInitialised = 0;
    return m_ExitCode;
}

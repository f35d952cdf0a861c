#pragma once

// The application: brings the program up in a fixed order (language, parameter image, fonts,
// document, frames, the main view, which connects to the amplifier) and takes it down again.
// The two registration switches of the command line end start-up at once, successfully; nothing
// else of the command line is acted on (a file named there opens nothing).

#include <QColor>
#include <QFont>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CChildFrame;
class CKVR6Doc;
class CKVR6View;
class CMainFrame;
class HidPort;

class CKVR6App
{
public:
    using PortFactory = std::function<std::unique_ptr<HidPort>()>;

    // makePort gives the port the view's link uses; claimsFolder holds the device claims (empty:
    // the user's runtime folder).
    explicit CKVR6App(PortFactory makePort, std::string claimsFolder = std::string());
    ~CKVR6App();
    CKVR6App(const CKVR6App&) = delete;
    CKVR6App& operator=(const CKVR6App&) = delete;

    // True when the main window is up; false ends start-up before the event loop, with ExitCode.
    bool InitInstance(const QStringList& arguments);
    int ExitInstance();
    int ExitCode() const { return m_ExitCode; }

    // True unless the arguments hold a registration switch: "RegServer" or "UnregServer", in any
    // case, as a whole argument after "-" or "/".
    static bool InitATL(const QStringList& arguments);

    CMainFrame* MainFrame() const { return m_MainFrame.get(); }
    CKVR6View* View() const { return m_View; }
    CKVR6Doc* Document() const { return m_Document.get(); }

private:
    PortFactory m_MakePort;
    std::string m_ClaimsFolder;
    std::unique_ptr<HidPort> m_Port;
    std::unique_ptr<CKVR6Doc> m_Document;
    std::unique_ptr<CMainFrame> m_MainFrame;
    CKVR6View* m_View = nullptr;
    int m_ComInitialised = 0;
    int m_ExitCode = 0;
};

// Start-up values of the whole program.
extern std::int64_t g_PerfFrequency;                 // ticks per second of the high-resolution clock
extern QFont g_Font12, g_Font14, g_Font16, g_Font18; // Arial at these cell heights
extern QColor g_DialogBrush;                         // the dialog background RGB(227,228,238)

// Every program-wide value as a freshly started program holds it, every layer's included
// (ResetDialogsState and those below): English, the image defaults, then the clock's frequency,
// the shared fonts and brush, the channel page and no other channel's curve. Needs the
// application object (the fonts).
void ResetAppState();

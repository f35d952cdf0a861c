/*
 * Runs a print job with no document behind it. OnFilePrint asks PrintDialogPort for the printer
 * set-up, opens a QPainter on the printer and loops over the chosen pages. It calls the virtual
 * hooks OnPreparePrinting, OnBeginPrinting, OnPrepareDC and OnPrint, then OnEndPrinting.
 * PrintDialogPort::Current returns an installed port or the built-in Qt print dialog, so tests can
 * answer the dialog in its place.
 */
#include "PrinterJob.h"

#include "MessageBoxPort.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>

#include <algorithm>

namespace
{
class QtPrintDialogPort : public PrintDialogPort
{
public:
    bool Run(QPrinter& printer, int minPage, int maxPage, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(minPage, maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    }
};

PrintDialogPort* g_Installed = nullptr;

// Lets the windows handle what is waiting between two pages.
void PumpWaitingEvents()
{
    QCoreApplication::processEvents();
}
} // namespace

PrintDialogPort& PrintDialogPort::Current()
{
    static QtPrintDialogPort qt;
    // Install(nullptr) falls back to the Qt dialog. The installed port is held as a raw pointer
    // and is not owned, so it must outlive its use.
    return g_Installed != nullptr ? *g_Installed : qt;
}

void PrintDialogPort::Install(PrintDialogPort* port)
{
    g_Installed = port;
}

CPrinterJob::CPrinterJob() : m_JobTitle(QStringLiteral("senza nome")) {}

CPrinterJob::~CPrinterJob() = default;

void CPrinterJob::OnPrint(QPainter& /*painter*/, CPrintInfo& /*info*/) {}

void CPrinterJob::OnEndPrinting(QPainter* /*painter*/, CPrintInfo& /*info*/) {}

void CPrinterJob::OnBeginPrinting(QPainter& /*painter*/, CPrintInfo& /*info*/) {}

bool CPrinterJob::OnPreparePrinting(CPrintInfo& info, bool skipDialog)
{
    return skipDialog || DoPreparePrinting(info);
}

bool CPrinterJob::DoPreparePrinting(CPrintInfo& info)
{
    // The dialog's range starts as the whole page range; a maxPage below minPage is raised to it.
    info.maxPage = std::max(info.maxPage, info.minPage);
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
    if (!PrintDialogPort::Current().Run(*info.printer, info.minPage, info.maxPage, m_Parent))
        return false;
    // QPrinter reports 0 for fromPage and toPage when no range was chosen, and the whole range
    // then stays.
    if (info.printer->fromPage() > 0)
        info.fromPage = info.printer->fromPage();
    if (info.printer->toPage() > 0)
        info.toPage = info.printer->toPage();
    return info.printer->isValid();
}

bool CPrinterJob::OnPrepareDC(CPrintInfo& info) const
{
    // While maxPage keeps its default of 65535, only page 1 is printed. Once a derived class has
    // set maxPage, this never stops the loop.
    return info.maxPage != 65535 || info.currentPage == 1;
}

void CPrinterJob::OnFilePrint(QWidget* parent)
{
    m_Parent = parent;
    QPrinter printer(QPrinter::HighResolution);
    CPrintInfo info;
    info.printer = &printer;
    if (!OnPreparePrinting(info, false))
        return;

    printer.setDocName(m_JobTitle);
    // A file name set in the dialog means printing to file, which is written as PDF.
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPainter painter;
    if (!painter.begin(&printer))
    {
        // OnEndPrinting still runs when the printer cannot be opened, but with no painter.
        OnEndPrinting(nullptr, info);
        ShowMessageBox(QStringLiteral("Could not start print job."), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, parent);
        return;
    }
    info.drawRect = QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    OnBeginPrinting(painter, info);

    // The range the dialog chose, kept within the pages there are.
    const int from = std::clamp(info.fromPage, info.minPage, info.maxPage);
    const int to = std::clamp(info.toPage, info.minPage, info.maxPage);
    // A range given backwards prints downwards. Example: from 4 to 2 prints pages 4, 3 and 2.
    const int step = to >= from ? 1 : -1;
    bool first = true;
    bool failed = false;
    for (info.currentPage = from; info.currentPage != to + step; info.currentPage += step)
    {
        if (!OnPrepareDC(info))
            break;
        // Each page but the first starts a new sheet; a failed newPage aborts the job.
        if (!first && !printer.newPage())
        {
            failed = true;
            break;
        }
        first = false;
        // save and restore give each OnPrint call the same starting painter state.
        painter.save();
        OnPrint(painter, info);
        painter.restore();
        PumpWaitingEvents();
    }
    if (failed)
        printer.abort();
    painter.end();
    OnEndPrinting(nullptr, info);
}

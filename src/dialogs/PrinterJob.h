#pragma once

// A print job that needs no document: it runs the print dialog, opens the printer (or the PDF
// file the dialog chose), loops over the chosen pages and calls hooks that a derived class
// overrides. The windows keep working while pages are sent.

#include <QPrinter>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// What the job knows of the printing in progress.
struct CPrintInfo
{
    QPrinter* printer = nullptr;
    int minPage = 1;
    int maxPage = 65535;
    int fromPage = 1;
    int toPage = 65535;
    int currentPage = 1;
    QRect drawRect; // the printable area of the page, in device units
};

// The one way a print job asks for the printer: Qt's print dialog in the program, a script in
// tests (which points the printer at a PDF file).
class PrintDialogPort
{
public:
    virtual ~PrintDialogPort() = default;
    // Lets the person set up printer for pages minPage..maxPage; false when cancelled.
    virtual bool Run(QPrinter& printer, int minPage, int maxPage, QWidget* parent) = 0;

    static PrintDialogPort& Current();
    static void Install(PrintDialogPort* port);
};

class CPrinterJob
{
public:
    CPrinterJob();
    virtual ~CPrinterJob();
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // Runs the whole job; the print dialog's parent is parent.
    virtual void OnFilePrint(QWidget* parent = nullptr);
    // Draws the page info.currentPage.
    virtual void OnPrint(QPainter& painter, CPrintInfo& info);
    virtual void OnEndPrinting(QPainter* painter, CPrintInfo& info);
    // Before the first page, with the printer open.
    virtual void OnBeginPrinting(QPainter& painter, CPrintInfo& info);
    // Before the print dialog; the base runs it (or returns true at once when skipDialog is set).
    virtual bool OnPreparePrinting(CPrintInfo& info, bool skipDialog);

    bool DoPreparePrinting(CPrintInfo& info);
    // Whether printing goes on with info's current page.
    bool OnPrepareDC(CPrintInfo& info) const;

    // The document name the spooler shows.
    QString m_JobTitle;

protected:
    QWidget* m_Parent = nullptr;
};

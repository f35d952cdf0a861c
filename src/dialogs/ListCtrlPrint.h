#pragma once

// Prints one report list as a ruled table: a header with the page number at the top right, the
// column titles, the rows and a footer, page by page, with 10 mm margins. Where everything goes
// comes from LayOutPrint; this class measures with the printer's fonts and draws the result.

#include "PrintLayout.h"
#include "PrinterJob.h"

#include <QFont>
#include <QRect>

class CColorListCtrl;

class CListCtrlPrint : public CPrinterJob
{
public:
    CListCtrlPrint();
    ~CListCtrlPrint() override;

    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(QPainter* painter, CPrintInfo& info) override;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override;
    bool OnPreparePrinting(CPrintInfo& info, bool skipDialog) override;

    // The content rectangle: rect less the margins (millimetres on the printer).
    QRect ApplyMargins(const QPrinter& printer, const QRect& rect) const;

    // Set by the caller before OnFilePrint.
    CColorListCtrl* m_pList = nullptr;
    QString m_Header;
    QString m_Footer;
    QString m_PageFormat;

    // The margins in millimetres: left, top, right, bottom.
    QMargins m_MarginsMm{10, 10, 10, 10};
    QString m_HeaderFace = QStringLiteral("Arial");
    QString m_FooterFace = QStringLiteral("Times New Roman");
    QString m_BodyFace = QStringLiteral("Arial");
    int m_HeaderPoints = 12;
    int m_FooterPoints = 6;
    int m_BodyPoints = 8;

    // What the last OnBeginPrinting laid out.
    const PrintLayout& Layout() const { return m_Layout; }

private:
    QFont Font(PrintFont font) const;

    PrintTable m_Table;
    QFont m_BodyFont;
    QFont m_HeaderFont;
    QFont m_FooterFont;
    PrintLayout m_Layout;
};

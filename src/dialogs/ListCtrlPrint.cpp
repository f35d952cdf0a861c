/*
 * Prints a report list in three printer-job steps. OnPreparePrinting copies the list's column
 * widths, header alignments, titles and cell texts into m_Table. OnBeginPrinting builds the three
 * fonts, turns the millimetre margins into device pixels and hands LayOutPrint a measuring
 * callback; the layout it returns fills m_Layout and the page count. OnPrint draws one laid-out
 * page's frames, lines and texts. The steps must run in that order: OnPrint draws only what the
 * last OnBeginPrinting laid out, and that layout covers only the table the last OnPreparePrinting
 * copied.
 */
#include "ListCtrlPrint.h"

#include "ColorListCtrl.h"
#include "ProgramFont.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidgetItem>

#include <cmath>

namespace
{
// Builds a font from the program's families for face, sized in points so that it scales with the
// printer's resolution.
QFont PointFont(const QString& face, int points)
{
    QFont font;
    font.setFamilies(ProgramFont::FamiliesFor(face));
    font.setPointSize(points);
    return font;
}

// Multi-line texts of the caller use the "\r\n" line ends of the device program.
QString Lines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}
} // namespace

CListCtrlPrint::CListCtrlPrint() = default;

CListCtrlPrint::~CListCtrlPrint() = default;

// Body, and any value other than Header or Footer, falls through to the body font.
QFont CListCtrlPrint::Font(PrintFont font) const
{
    switch (font)
    {
    case PrintFont::Header:
        return m_HeaderFont;
    case PrintFont::Footer:
        return m_FooterFont;
    case PrintFont::Body:
        break;
    }
    return m_BodyFont;
}

bool CListCtrlPrint::OnPreparePrinting(CPrintInfo& info, bool skipDialog)
{
    // The first page is set to 1 even when printing is refused just below.
    info.minPage = 1;
    // A missing list, or one with no rows or no columns, returns false before the base class runs.
    if (m_pList == nullptr || m_pList->GetItemCount() == 0 || m_pList->columnCount() == 0)
        return false;
    const int columns = m_pList->columnCount();
    // Resetting the table drops the widths, titles and rows of an earlier print, which would
    // otherwise be appended to.
    m_Table = {};
    const QTreeWidgetItem* header = m_pList->headerItem();
    for (int c = 0; c < columns; ++c)
    {
        m_Table.screenWidths.push_back(m_pList->columnWidth(c));
        // Only the horizontal part of the header alignment counts. Centre wins over right, and
        // anything else, including justify or no alignment at all, prints left.
        const Qt::Alignment alignment = Qt::Alignment(header->textAlignment(c)) & Qt::AlignHorizontal_Mask;
        m_Table.alignments.push_back(alignment.testFlag(Qt::AlignHCenter) ? Qt::AlignHCenter
                                     : alignment.testFlag(Qt::AlignRight) ? Qt::AlignRight
                                                                          : Qt::AlignLeft);
        m_Table.titles.push_back(header->text(c));
    }
    // Only top-level items become rows; their child items do not print.
    for (int r = 0; r < m_pList->GetItemCount(); ++r)
    {
        const QTreeWidgetItem* item = m_pList->topLevelItem(r);
        std::vector<QString> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(item->text(c));
        m_Table.rows.push_back(std::move(row));
    }
    return CPrinterJob::OnPreparePrinting(info, skipDialog);
}

QRect CListCtrlPrint::ApplyMargins(const QPrinter& printer, const QRect& rect) const
{
    // These are device dots per millimetre. For example, 600 dpi gives 600 / 25.4 ≈ 23.62, so a 10
    // mm margin becomes lround(236.2) = 236 device pixels.
    const double perMm = printer.resolution() / 25.4;
    auto device = [perMm](int mm) { return static_cast<int>(std::lround(mm * perMm)); };
    return rect.marginsRemoved(QMargins(device(m_MarginsMm.left()), device(m_MarginsMm.top()),
                                        device(m_MarginsMm.right()), device(m_MarginsMm.bottom())));
}

void CListCtrlPrint::OnBeginPrinting(QPainter& painter, CPrintInfo& info)
{
    // The fonts are rebuilt on every print, so face and size changes made between prints take
    // effect.
    m_BodyFont = PointFont(m_BodyFace, m_BodyPoints);
    m_HeaderFont = PointFont(m_HeaderFace, m_HeaderPoints);
    m_FooterFont = PointFont(m_FooterFace, m_FooterPoints);

    QPaintDevice* device = painter.device();
    const QRect content = ApplyMargins(*info.printer, info.drawRect);
    PrintRequest request;
    request.page = info.drawRect;
    // The margins given to the layout are derived back from the content rectangle, so they are the
    // rounded device-pixel values.
    request.margins =
        QMargins(content.left() - info.drawRect.left(), content.top() - info.drawRect.top(),
                 info.drawRect.right() - content.right(), info.drawRect.bottom() - content.bottom());
    request.header = Lines(m_Header);
    request.footer = Lines(m_Footer);
    request.pageFormat = m_PageFormat;
    // The height of one body line on the printer, taken from the bounding box of a capital X.
    request.bodyTextHeight = QFontMetrics(m_BodyFont, device).boundingRect(QStringLiteral("X")).height();
    // Measures with the printer device's metrics. A width below 1 is raised to 1 so word wrap
    // always has a box, and the zero height lets the result grow to the wrapped text.
    request.measure = [this, device](PrintFont font, const QString& text, int width)
    {
        const QRect bounds = QFontMetrics(Font(font), device)
                                 .boundingRect(QRect(0, 0, std::max(width, 1), 0), Qt::TextWordWrap, text);
        return bounds.size();
    };
    m_Layout = LayOutPrint(request, m_Table);
    // At least one page, even when the layout produced none.
    info.maxPage = std::max(m_Layout.pageCount, 1);
}

void CListCtrlPrint::OnPrint(QPainter& painter, CPrintInfo& info)
{
    const int index = info.currentPage - 1;
    // A page number outside the layout draws nothing.
    if (index < 0 || index >= static_cast<int>(m_Layout.pages.size()))
        return;
    const PrintedPage& page = m_Layout.pages[index];
    // A pen width of 0 is a cosmetic pen, one device pixel wide at any resolution.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    for (const QRect& frame : page.frames)
        painter.drawRect(frame);
    for (const QLine& line : page.lines)
        painter.drawLine(line);
    for (const PrintedText& text : page.texts)
    {
        painter.setFont(Font(text.font));
        painter.drawText(text.rect, static_cast<int>(text.alignment) | (text.wrap ? Qt::TextWordWrap : 0),
                         text.text);
    }
}

void CListCtrlPrint::OnEndPrinting(QPainter* /*painter*/, CPrintInfo& /*info*/) {}

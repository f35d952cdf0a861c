/*
 * Works out, without drawing, where every text, frame and rule of a printed table goes on each
 * page. LayOutPrint first measures the room the title row, header and footer take. From that it
 * derives the rows per page and the page count. It then builds each page: the header from Header,
 * a framed title row, ruled item rows and the footer. All positions are relative to the content
 * rectangle that Content cuts from the page by the margins. Text sizes come only through
 * request.measure, so the caller picks the fonts.
 */
#include "PrintLayout.h"

#include <algorithm>
#include <numeric>

namespace
{
QRect Content(const PrintRequest& request)
{
    return request.page.marginsRemoved(request.margins);
}

// The column edges: screen widths summed into left edges, then scaled to the content width and
// truncated. Columns without any width on screen share the width equally.
std::vector<int> ColumnEdges(const std::vector<int>& widths, int contentWidth)
{
    // Example: screen widths {100, 300} and a content width of 800 give sums 0, 100, 400, a scale
    // of 2 and edges 0, 200, 800. With widths {0, 0} each column counts as 1, so the edges are 0,
    // half and all of the width. Negative widths count as 0.
    std::vector<int> edges(widths.size() + 1, 0);
    const long long total = std::accumulate(widths.begin(), widths.end(), 0LL,
                                            [](long long sum, int w) { return sum + std::max(w, 0); });
    for (std::size_t i = 0; i < widths.size(); ++i)
        edges[i + 1] = edges[i] + (total > 0 ? std::max(widths[i], 0) : 1);
    const double scale =
        edges.back() > 0 ? std::max(contentWidth, 0) / static_cast<double>(edges.back()) : 0.0;
    for (int& edge : edges)
        edge = static_cast<int>(edge * scale);
    return edges;
}

// The header on a page: the page number right-aligned against the content's right edge, the
// header text to its left; the content top moves down by the taller of the two.
void Header(const PrintRequest& request, QRect& content, int page, int count, PrintedPage* out)
{
    int height = 0;
    // Without a page number, the header text may use the whole content width up to right.
    int right = content.right() + 1;
    if (!request.pageFormat.isEmpty())
    {
        const QString text = PageNumberText(request.pageFormat, page, count);
        const QSize size = request.measure(PrintFont::Header, text, content.width());
        // The page number's rect ends at the content's right edge and reaches its measured width
        // to the left. The header text then gets the room between the content's left edge and that
        // rect.
        const QRect rect(content.right() + 1 - size.width(), content.top(), size.width(), size.height());
        right = rect.left();
        height = size.height();
        // With out null, only the height is measured; LayOutPrint uses it to size the rows.
        if (out)
            out->texts.push_back({PrintFont::Header, rect, Qt::AlignRight | Qt::AlignTop, true, text});
    }
    if (!request.header.isEmpty())
    {
        const int width = std::max(right - content.left(), 0);
        const QSize size = request.measure(PrintFont::Header, request.header, width);
        if (out)
            out->texts.push_back({PrintFont::Header,
                                  QRect(content.left(), content.top(), width, size.height()),
                                  Qt::AlignLeft | Qt::AlignTop, true, request.header});
        height = std::max(height, size.height());
    }
    content.setTop(content.top() + height);
}

int FooterHeight(const PrintRequest& request, int width)
{
    return request.footer.isEmpty() ? 0 : request.measure(PrintFont::Footer, request.footer, width).height();
}

void Cell(PrintedPage& page, int left, int right, int top, int height)
{
    // Only the left and top edges of a cell are drawn. The next cell's left edge, the row's right
    // line and the closing line below the last row complete the grid.
    page.lines.emplace_back(left, top + height, left, top);
    page.lines.emplace_back(left, top, right, top);
}
} // namespace

QString PageNumberText(const QString& format, int page, int count)
{
    QString text = format;
    // Example: "Page %d of %d" with page 2 and count 5 gives "Page 2 of 5". With a single %d only
    // the page shows, and a third %d stays as text.
    const int first = text.indexOf(QStringLiteral("%d"));
    if (first >= 0)
        text.replace(first, 2, QString::number(page));
    const int second = text.indexOf(QStringLiteral("%d"));
    if (second >= 0)
        text.replace(second, 2, QString::number(count));
    return text;
}

PrintLayout LayOutPrint(const PrintRequest& request, const PrintTable& table)
{
    PrintLayout layout;
    const std::size_t columns = table.screenWidths.size();
    const int items = static_cast<int>(table.rows.size());
    // Without columns, rows or a measure function, the layout stays empty: pageCount is 0 and
    // there are no pages.
    if (columns == 0 || items == 0 || !request.measure)
        return layout;

    layout.rowHeight = request.bodyTextHeight + 4;
    QRect content = Content(request);
    layout.columnEdges = ColumnEdges(table.screenWidths, content.width());

    // Measure what takes room on every page: titles, header, footer.
    content.setTop(content.top() + layout.rowHeight);
    // The header is measured as page 1 of 1; each page's real header is laid out again in the page
    // loop.
    Header(request, content, 1, 1, nullptr);
    content.setBottom(content.bottom() - FooterHeight(request, content.width()));
    // Each row takes rowHeight plus one pixel of rule, and one row's worth is held back. Example:
    // a body text height of 20 gives rows of 24. A remaining height of 1000 fits 1000 / 25 = 40,
    // so 39 rows per page, and 100 items need 3 pages. At least one row per page is kept.
    layout.rowsPerPage = std::max(content.height() / (layout.rowHeight + 1) - 1, 1);
    layout.pageCount = (items + layout.rowsPerPage - 1) / layout.rowsPerPage;

    // The footer block is the footer's measured height plus 2, held at the bottom of the full
    // content.
    const int footerBlock = FooterHeight(request, Content(request).width()) + 2;
    for (int p = 1; p <= layout.pageCount; ++p)
    {
        PrintedPage page;
        page.number = p;
        QRect area = Content(request);
        Header(request, area, p, layout.pageCount, &page);

        const int left = area.left();
        // The table's right edge comes from the last column edge, not from the area.
        const int right = left + layout.columnEdges.back();
        // Column titles: a frame round the row, a framed cell per column.
        page.frames.emplace_back(left, area.top(), area.width(), layout.rowHeight);
        for (std::size_t c = 0; c < columns; ++c)
        {
            const QRect cell(left + layout.columnEdges[c], area.top(),
                             layout.columnEdges[c + 1] - layout.columnEdges[c], layout.rowHeight);
            page.frames.push_back(cell);
            // A column without a title gets an empty text. alignments is indexed by c, so it needs
            // an entry for each column.
            const QString title = c < table.titles.size() ? table.titles[c] : QString();
            page.texts.push_back(
                {PrintFont::Body, cell, table.alignments[c] | Qt::AlignVCenter, false, title});
            Cell(page, cell.left(), cell.left() + cell.width(), cell.top(), cell.height());
        }
        int y = area.top() + layout.rowHeight;

        // Row slots past the last item still get ruled cells, so every page has rowsPerPage rows.
        for (int row = (p - 1) * layout.rowsPerPage; row < p * layout.rowsPerPage; ++row)
        {
            for (std::size_t c = 0; c < columns; ++c)
            {
                const int cellLeft = left + layout.columnEdges[c];
                const int cellRight = left + layout.columnEdges[c + 1];
                // A row with fewer texts than columns leaves the remaining cells empty but ruled.
                if (row < items && c < table.rows[row].size())
                    page.texts.push_back({PrintFont::Body,
                                          QRect(cellLeft, y, cellRight - cellLeft, layout.rowHeight),
                                          table.alignments[c] | Qt::AlignVCenter, false, table.rows[row][c]});
                Cell(page, cellLeft, cellRight, y, layout.rowHeight);
            }
            page.lines.emplace_back(right, y, right, y + layout.rowHeight);
            // The extra pixel matches the rowHeight + 1 used for rowsPerPage.
            y += layout.rowHeight + 1;
        }
        // A closing line under the last row slot spans the whole content width.
        page.lines.emplace_back(area.left(), y, area.right(), y);

        if (!request.footer.isEmpty())
        {
            const QRect full = Content(request);
            // The footer's top sits footerBlock above the content's bottom edge, that is, its own
            // height plus 2.
            const QRect footer(full.left(), full.bottom() + 1 - footerBlock, full.width(),
                               FooterHeight(request, full.width()));
            page.texts.push_back(
                {PrintFont::Footer, footer, Qt::AlignLeft | Qt::AlignTop, true, request.footer});
        }
        layout.pages.push_back(std::move(page));
    }
    return layout;
}

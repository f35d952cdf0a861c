#pragma once

// Where everything of a printed table goes on each page: a pure function of the page, the
// measures of the printer's fonts and the rows, so that it can be checked without a printer and
// the painter only draws what it returns.
//
// Each page has a header (the page-number text at the top right, the header text wrapped to its
// left), a row of column titles, a fixed number of ruled rows (row slots past the last item stay
// empty, so every page has its full number of ruled rows), a closing line and a footer at the
// bottom. Columns keep the proportions of their widths on screen and fill the width between the
// margins.

#include <QLine>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

enum class PrintFont
{
    Body,
    Header,
    Footer,
};

struct PrintedText
{
    PrintFont font = PrintFont::Body;
    QRect rect;
    Qt::Alignment alignment;
    bool wrap = false;
    QString text;
};

struct PrintedPage
{
    int number = 1; // 1..pageCount
    std::vector<PrintedText> texts;
    std::vector<QLine> lines;
    std::vector<QRect> frames;
};

struct PrintTable
{
    std::vector<int> screenWidths;          // one per column
    std::vector<Qt::Alignment> alignments;  // one per column (horizontal)
    std::vector<QString> titles;            // one per column
    std::vector<std::vector<QString>> rows; // the items, one text per column
};

struct PrintRequest
{
    QRect page;       // the printable area in device units
    QMargins margins; // in device units
    QString header;   // lines separated by '\n'
    QString footer;
    QString pageFormat; // "Page %d of %d": the page and the page count; empty for none
    // The size that text takes in a font when laid out word-wrapped within width.
    std::function<QSize(PrintFont font, const QString& text, int width)> measure;
    // Height of "X" in the body font.
    int bodyTextHeight = 0;
};

struct PrintLayout
{
    int rowHeight = 0; // the body row: text height + 4
    int rowsPerPage = 1;
    int pageCount = 0;            // 0 when there is nothing to print
    std::vector<int> columnEdges; // column count + 1 left edges from the content's left
    std::vector<PrintedPage> pages;
};

// The page-number text of page of count.
QString PageNumberText(const QString& format, int page, int count);

PrintLayout LayOutPrint(const PrintRequest& request, const PrintTable& table);

#pragma once

// Reads back what a workbook holds, without the library that wrote it: the zip container is
// opened by hand (central directory, stored or deflated entries through zlib) and the sheet's XML
// is parsed with Qt's XML stream reader. Enough for the tests: sheet names, shared strings and
// the cells of the first sheet by row and column, blank cells included.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

struct XlsxCell
{
    bool blank = true; // a cell element without a value
    QString text;
};

struct XlsxContents
{
    std::vector<QString> sheetNames;
    // (row, column) from 0, as the cell references give them.
    std::map<std::pair<int, int>, XlsxCell> cells;
    int rowCount = 0;
};

// The files of a zip archive by name; nothing when the archive cannot be read.
std::optional<std::map<QString, QByteArray>> ReadZip(const QString& path);
std::optional<XlsxContents> ReadXlsx(const QString& path);

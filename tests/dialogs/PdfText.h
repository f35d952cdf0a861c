#pragma once

// Reads back the text a printed PDF shows, without a PDF library: the file's objects are split
// by hand, their Flate streams inflated through zlib, each font's ToUnicode map parsed, and the
// glyph strings of the pages' text objects turned back into characters. Enough for the PDFs that
// Qt's printer writes: two-byte glyph codes (Identity-H) shown one "<code> Tj" at a time.

#include <QString>

#include <optional>
#include <vector>

// The texts of every BT ... ET object of every page, in page order; one drawn text each.
// Nothing when the file cannot be read.
std::optional<std::vector<std::vector<QString>>> ReadPdfTexts(const QString& path);

/*
 * Reads an xlsx workbook back for the tests by unpacking its zip container and parsing the XML
 * parts. ReadZip finds the end-of-central-directory record and walks each central entry to its
 * local header, keeping stored entries and inflating deflated ones into a name-to-bytes map.
 * ReadXlsx takes the sheet names from the workbook part and the shared-string table if present. It
 * then walks the first sheet, keying each cell by the (row, column) of its reference and resolving
 * string-typed values through that table. Any structural mismatch gives nullopt instead of partial
 * contents.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstdint>

namespace
{
// Little-endian read, as zip headers store their fields; callers check the bounds before reading.
std::uint32_t U32(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Negative window bits select raw deflate, since zip entries carry no zlib header. The output
// buffer is exactly the declared size, and anything other than a complete stream of exactly that
// many bytes is refused.
std::optional<QByteArray> Inflate(const QByteArray& compressed, std::uint32_t size)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out != size)
        return std::nullopt;
    return out;
}

// "C12" -> (11, 2).
std::pair<int, int> CellReference(const QString& ref)
{
    // Letters accumulate base 26 with A as 1, so "AA" gives 1*26+1 = 27, which is column 26. A
    // reference with no digits gives row -1.
    int column = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        column = column * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

std::vector<QString> SharedStrings(const QByteArray& xml)
{
    std::vector<QString> strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd())
    {
        reader.readNext();
        // One si is one shared string. Its text is every t inside it joined, so rich-text runs
        // "ab" and "c" become "abc". The vector index is the number that t="s" cells refer to.
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
        {
            inItem = true;
            current.clear();
        }
        else if (reader.isStartElement() && reader.name() == QLatin1String("t") && inItem)
            current += reader.readElementText();
        else if (reader.isEndElement() && reader.name() == QLatin1String("si"))
        {
            strings.push_back(current);
            inItem = false;
        }
    }
    return strings;
}
} // namespace

std::optional<std::map<QString, QByteArray>> ReadZip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // The end-of-central-directory record: the last "PK\5\6".
    const qsizetype end = data.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The record's fixed part is 22 bytes, and the entry count (offset 10) and directory offset
    // (offset 16) lie inside it.
    if (end < 0 || end + 22 > data.size())
        return std::nullopt;
    const int entries = U16(data, end + 10);
    qsizetype at = U32(data, end + 16);
    std::map<QString, QByteArray> files;
    for (int e = 0; e < entries; ++e)
    {
        // 0x02014b50 is the central directory header signature; 46 bytes is its fixed part.
        if (at + 46 > data.size() || U32(data, at) != 0x02014b50)
            return std::nullopt;
        const int method = U16(data, at + 10);
        const std::uint32_t compressedSize = U32(data, at + 20);
        const std::uint32_t size = U32(data, at + 24);
        const int nameLength = U16(data, at + 28);
        const int extraLength = U16(data, at + 30);
        const int commentLength = U16(data, at + 32);
        const qsizetype local = U32(data, at + 42);
        const QString name = QString::fromUtf8(data.mid(at + 46, nameLength));
        // The next central entry follows this one's name, extra field and comment.
        at += 46 + nameLength + extraLength + commentLength;
        if (local + 30 > data.size() || U32(data, local) != 0x04034b50)
            return std::nullopt;
        // The local header's name and extra lengths are read again, because they may differ from
        // the central entry's.
        const qsizetype body = local + 30 + U16(data, local + 26) + U16(data, local + 28);
        const QByteArray raw = data.mid(body, compressedSize);
        // Method 0 is stored and 8 is deflate; any other method refuses the whole archive. An
        // entry with a repeated name replaces the earlier one.
        if (method == 0)
            files[name] = raw;
        else if (method == 8)
        {
            const std::optional<QByteArray> inflated = Inflate(raw, size);
            if (!inflated)
                return std::nullopt;
            files[name] = *inflated;
        }
        else
            return std::nullopt;
    }
    return files;
}

std::optional<XlsxContents> ReadXlsx(const QString& path)
{
    const auto files = ReadZip(path);
    if (!files || !files->count(QStringLiteral("xl/workbook.xml")) ||
        !files->count(QStringLiteral("xl/worksheets/sheet1.xml")))
        return std::nullopt;
    XlsxContents contents;
    {
        QXmlStreamReader reader(files->at(QStringLiteral("xl/workbook.xml")));
        // Every sheet element adds its name, in workbook order.
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement &&
                reader.name() == QLatin1String("sheet"))
                contents.sheetNames.push_back(reader.attributes().value(QLatin1String("name")).toString());
    }
    std::vector<QString> strings;
    if (files->count(QStringLiteral("xl/sharedStrings.xml")))
        strings = SharedStrings(files->at(QStringLiteral("xl/sharedStrings.xml")));

    QXmlStreamReader reader(files->at(QStringLiteral("xl/worksheets/sheet1.xml")));
    // A v element seen before any c lands under (-1, -1).
    std::pair<int, int> cell{-1, -1};
    QString type;
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("row"))
            ++contents.rowCount;
        else if (reader.isStartElement() && reader.name() == QLatin1String("c"))
        {
            cell = CellReference(reader.attributes().value(QLatin1String("r")).toString());
            type = reader.attributes().value(QLatin1String("t")).toString();
            // Each c element enters the map blank, so a cell with no v, an inline string for
            // instance, stays blank with empty text.
            contents.cells[cell] = XlsxCell{};
        }
        else if (reader.isStartElement() && reader.name() == QLatin1String("v"))
        {
            const QString value = reader.readElementText();
            XlsxCell& c = contents.cells[cell];
            c.blank = false;
            if (type == QLatin1String("s"))
            {
                const int index = value.toInt();
                // An index outside the table, or any index when there is no shared-strings part,
                // gives empty text but still marks the cell not blank.
                c.text = index >= 0 && index < static_cast<int>(strings.size()) ? strings[index] : QString();
            }
            else
                c.text = value;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return contents;
}

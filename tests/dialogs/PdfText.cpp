/*
 * Turns the pages of a PDF back into the strings each text object draws, using nothing but regular
 * expressions and zlib. ReadPdfTexts reads the file and hands it to Objects, which splits it into
 * numbered objects and inflates their Flate streams. It then finds the page tree's root and walks
 * its Kids. For each page, PageFonts builds one code-to-text map per font from that font's
 * ToUnicode stream, parsed by CharacterMap. ContentTexts then replays the page's content stream
 * against those maps. Any step that cannot find what it needs makes the whole read give nothing.
 */
#include "PdfText.h"

#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <map>

namespace
{
// One parsed object. The dictionary is the text between the "N 0 obj" header and either "stream"
// or "endobj".
struct PdfObject
{
    QString dictionary;
    QByteArray stream; // inflated when the object says FlateDecode
};

// Inflates a zlib-wrapped stream in 16 KiB chunks until inflate stops returning Z_OK. Only
// Z_STREAM_END counts as success, so truncated or damaged data gives nothing, and so does input
// that runs out first and ends the loop with Z_BUF_ERROR.
std::optional<QByteArray> Inflate(const QByteArray& compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    int result = Z_OK;
    while (result == Z_OK)
    {
        char chunk[16384];
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        // Only the filled part of the chunk is kept: its size less what inflate left in avail_out.
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
    }
    // The zlib state is released on the failing path as well as on success.
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Every "N 0 obj ... endobj" of the file by number. A stream's bytes are skipped as a whole, so
// nothing inside them is taken for a keyword.
std::optional<std::map<int, PdfObject>> Objects(const QByteArray& file)
{
    std::map<int, PdfObject> objects;
    static const QRegularExpression start(QStringLiteral("(\\d+) 0 obj\\b"));
    // Objects are located in this text, but stream bytes are later cut from the raw array with the
    // same offsets, which only works because Latin-1 maps each byte to one character.
    const QString text = QString::fromLatin1(file); // one character per byte: offsets agree
    qsizetype at = 0;
    for (QRegularExpressionMatch m = start.match(text, at); m.hasMatch(); m = start.match(text, at))
    {
        const qsizetype body = m.capturedEnd();
        const qsizetype end = text.indexOf(QLatin1String("endobj"), body);
        // A "stream" keyword counts only if it comes before the first "endobj" after the header;
        // otherwise it belongs to a later object.
        const qsizetype streamAt = text.indexOf(QLatin1String("stream"), body);
        if (end < 0)
            return std::nullopt;
        PdfObject object;
        // Resume point for an object without a stream: just past the six letters of "endobj".
        at = end + 6;
        if (streamAt >= 0 && streamAt < end)
        {
            qsizetype data = streamAt + 6;
            // Stream data begins after the end-of-line that follows the keyword, which is CR LF
            // (two bytes) or a single byte.
            data += text.mid(data, 2) == QLatin1String("\r\n") ? 2 : 1;
            const qsizetype dataEnd = text.indexOf(QLatin1String("endstream"), data);
            if (dataEnd < 0)
                return std::nullopt;
            object.dictionary = text.mid(body, streamAt - body);
            // Cut from the byte array rather than the Latin-1 text, so binary data reaches zlib
            // unchanged.
            object.stream = file.mid(data, dataEnd - data);
            if (object.dictionary.contains(QLatin1String("/FlateDecode")))
            {
                const std::optional<QByteArray> inflated = Inflate(object.stream);
                if (!inflated)
                    return std::nullopt;
                object.stream = *inflated;
            }
            // The scan resumes after the "endobj" that follows "endstream", so an "endobj" that
            // happens to lie inside the stream bytes does not end the object early.
            at = text.indexOf(QLatin1String("endobj"), dataEnd) + 6;
        }
        else
        {
            object.dictionary = text.mid(body, end - body);
        }
        // Only generation 0 is matched, and if a number appears twice the later object replaces
        // the earlier one.
        objects[m.captured(1).toInt()] = object;
    }
    return objects;
}

// Finds the first "key N 0 R" in a dictionary and returns N. A key whose value is written inline
// rather than as a reference gives nothing.
std::optional<int> Reference(const QString& dictionary, const QString& key)
{
    const QRegularExpression re(QRegularExpression::escape(key) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const QRegularExpressionMatch m = re.match(dictionary);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

// Every four hex digits become one UTF-16 unit, so "00410042" gives "AB", and a surrogate pair
// arrives as its two units. A trailing group of one to three digits is dropped.
QString Utf16FromHex(const QString& hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text.append(QChar(static_cast<char16_t>(hex.mid(i, 4).toUShort(nullptr, 16))));
    return text;
}

// A ToUnicode map: its bfchar pairs and bfrange runs (a start value or a list of values).
std::map<int, QString> CharacterMap(const QByteArray& cmap)
{
    std::map<int, QString> map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<[0-9A-Fa-f]+>|\\[[^\\]]*\\])"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    // The lazy body and the back-reference end each block at its own "endbfchar" or "endbfrange".
    // Dot-matches-all lets a block span several lines.
    static const QRegularExpression section(QStringLiteral("begin(bfchar|bfrange)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto s = section.globalMatch(text); s.hasNext();)
    {
        const QRegularExpressionMatch block = s.next();
        if (block.captured(1) == QLatin1String("bfchar"))
        {
            for (auto p = hex.globalMatch(block.captured(2)); p.hasNext();)
            {
                // Hex strings are taken in pairs, source code then target text; an odd last one is
                // ignored.
                const int code = p.next().captured(1).toInt(nullptr, 16);
                if (p.hasNext())
                    map[code] = Utf16FromHex(p.next().captured(1));
            }
            continue;
        }
        for (auto r = range.globalMatch(block.captured(2)); r.hasNext();)
        {
            const QRegularExpressionMatch m = r.next();
            const int low = m.captured(1).toInt(nullptr, 16);
            const int high = m.captured(2).toInt(nullptr, 16);
            const QString target = m.captured(3);
            // Array form: codes from low upward take the listed targets in order, stopping at high
            // or at the list's end, whichever comes first.
            if (target.startsWith(QLatin1Char('[')))
            {
                int code = low;
                for (auto v = hex.globalMatch(target); v.hasNext() && code <= high; ++code)
                    map[code] = Utf16FromHex(v.next().captured(1));
                continue;
            }
            // Start-value form: only the last UTF-16 unit is raised by the code's distance from
            // low. For example, <0003> <0005> <0041> maps 3 to "A", 4 to "B" and 5 to "C".
            const QString first = Utf16FromHex(target.mid(1, target.size() - 2));
            for (int code = low; code <= high && !first.isEmpty(); ++code)
            {
                QString value = first;
                value.back() = QChar(static_cast<char16_t>(first.back().unicode() + (code - low)));
                map[code] = value;
            }
        }
    }
    return map;
}

// The page's fonts by resource name, each as its character map.
std::map<QString, std::map<int, QString>> PageFonts(const std::map<int, PdfObject>& objects,
                                                    const QString& page)
{
    std::map<QString, std::map<int, QString>> fonts;
    // Resources may be a reference to another object or written inline; the page dictionary itself
    // is searched when there is no reference.
    QString resources = page;
    if (const std::optional<int> ref = Reference(page, QStringLiteral("/Resources"));
        ref && objects.count(*ref))
        resources = objects.at(*ref).dictionary;
    // The body stops at the first '>', so this finds fonts only when /Font is a flat dictionary of
    // references.
    static const QRegularExpression fontBlock(QStringLiteral("/Font\\s*<<([^>]*)>>"));
    static const QRegularExpression entry(QStringLiteral("/(\\S+)\\s+(\\d+)\\s+0\\s+R"));
    const QRegularExpressionMatch block = fontBlock.match(resources);
    for (auto e = entry.globalMatch(block.captured(1)); e.hasNext();)
    {
        const QRegularExpressionMatch m = e.next();
        const auto font = objects.find(m.captured(2).toInt());
        if (font == objects.end())
            continue;
        // A font with no ToUnicode map, or whose map object is absent, gets no entry, and
        // ContentTexts then skips everything drawn in it.
        const std::optional<int> map = Reference(font->second.dictionary, QStringLiteral("/ToUnicode"));
        if (map && objects.count(*map))
            fonts[m.captured(1)] = CharacterMap(objects.at(*map).stream);
    }
    return fonts;
}

// Replays BT, ET, Tf and "<hex> Tj" in stream order. BT starts an empty text, each Tj appends to
// it, and ET records it. TJ arrays and literal strings are not matched.
std::vector<QString> ContentTexts(const QByteArray& content,
                                  const std::map<QString, std::map<int, QString>>& fonts)
{
    std::vector<QString> texts;
    static const QRegularExpression token(
        QStringLiteral("\\b(BT)\\b|\\b(ET)\\b|/(\\S+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj"));
    const std::map<int, QString>* font = nullptr;
    QString current;
    for (auto t = token.globalMatch(QString::fromLatin1(content)); t.hasNext();)
    {
        const QRegularExpressionMatch m = t.next();
        if (!m.captured(1).isEmpty())
        {
            current.clear();
        }
        else if (!m.captured(2).isEmpty())
        {
            texts.push_back(current);
        }
        else if (!m.captured(3).isEmpty())
        {
            const auto found = fonts.find(m.captured(3));
            // A Tf naming an unmapped font clears the selection, so the glyph strings that follow
            // are dropped until a known font is chosen.
            font = found != fonts.end() ? &found->second : nullptr;
        }
        else if (font != nullptr)
        {
            const QString codes = m.captured(4);
            // Glyph codes are read four hex digits (two bytes) at a time.
            for (qsizetype i = 0; i + 4 <= codes.size(); i += 4)
            {
                const auto glyph = font->find(codes.mid(i, 4).toInt(nullptr, 16));
                if (glyph == font->end())
                    current += QChar::ReplacementCharacter;
                // A font that draws the tab with its space glyph has that glyph mapped back to the
                // tab, the lower of the two: it was drawn as a space.
                else if (glyph->second == QLatin1String("\t"))
                    current += QLatin1Char(' ');
                else
                    current += glyph->second;
            }
        }
    }
    return texts;
}
} // namespace

// Fails when the file cannot be opened, an object cannot be parsed, no object has "/Type /Pages",
// or a listed page or its /Contents object is missing. The first matching object in object-number
// order is taken as the page tree, and only its direct Kids are read.
std::optional<std::vector<std::vector<QString>>> ReadPdfTexts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<std::map<int, PdfObject>> objects = Objects(file.readAll());
    if (!objects)
        return std::nullopt;
    const auto pages = std::find_if(objects->begin(), objects->end(),
                                    [](const auto& o)
                                    { return o.second.dictionary.contains(QLatin1String("/Type /Pages")); });
    if (pages == objects->end())
        return std::nullopt;
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
    std::vector<std::vector<QString>> texts;
    // The order of the references in Kids gives the order of the pages in the result.
    for (auto k = reference.globalMatch(kids.match(pages->second.dictionary).captured(1)); k.hasNext();)
    {
        const auto page = objects->find(k.next().captured(1).toInt());
        if (page == objects->end())
            return std::nullopt;
        const std::optional<int> contents = Reference(page->second.dictionary, QStringLiteral("/Contents"));
        if (!contents || !objects->count(*contents))
            return std::nullopt;
        texts.push_back(
            ContentTexts(objects->at(*contents).stream, PageFonts(*objects, page->second.dictionary)));
    }
    return texts;
}

/*
 * Builds the .xlsx export on a workbook library that is loaded at run time, not linked.
 * OpenWorkbookLibrary resolves six of the library's functions once and caches them. WriteWorkbook
 * uses them to fill a single sheet, and WriteParameterWorkbook wraps that in the file handling. A
 * missing library or a missing function turns every export into WriteFailed. The temporary file is
 * a hidden dot-file, named from the target with a mkstemp suffix, in the target's own folder, so
 * the final rename never crosses file systems.
 */
#include "ExcelExport.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The functions of the workbook library this export uses, found when the library is first opened.
struct WorkbookLibrary
{
    decltype(&workbook_new) newWorkbook = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&worksheet_write_blank) writeBlank = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&workbook_close) close = nullptr;
};

// Casts the looked-up symbol to the pointer type of the field it fills. It returns false when the
// name is not exported, and that ends the chain of lookups at the first miss.
template <typename Function> bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Opened once, at the first export, and kept for the rest of the run; null when the library or
// one of its functions is missing.
const WorkbookLibrary* OpenWorkbookLibrary()
{
    // A function-local static is initialised once, so a failed open is remembered as well: later
    // exports do not try the load again.
    static const std::optional<WorkbookLibrary> opened = []() -> std::optional<WorkbookLibrary>
    {
        void* library = ::dlopen(QAD_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return std::nullopt;
        // On success the handle is never closed, because the stored pointers point into the
        // library. Only an incomplete set of functions closes it again.
        WorkbookLibrary found;
        if (Find(library, "workbook_new", found.newWorkbook) &&
            Find(library, "workbook_add_worksheet", found.addWorksheet) &&
            Find(library, "workbook_add_format", found.addFormat) &&
            Find(library, "worksheet_write_blank", found.writeBlank) &&
            Find(library, "worksheet_write_string", found.writeString) &&
            Find(library, "workbook_close", found.close))
            return found;
        ::dlclose(library);
        return std::nullopt;
    }();
    return opened ? &*opened : nullptr;
}

// Opens the path only to fsync it. The result is whether the flush succeeded, and false when the
// open itself fails.
bool SyncPath(const QByteArray& path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool WriteWorkbook(const QByteArray& file, const ParameterTable& table, const QByteArray& sheet)
{
    const WorkbookLibrary* lxw = OpenWorkbookLibrary();
    if (lxw == nullptr)
        return false;
    lxw_workbook* workbook = lxw->newWorkbook(file.constData());
    if (workbook == nullptr)
        return false;
    lxw_worksheet* worksheet = lxw->addWorksheet(workbook, sheet.constData());
    // A blank cell is only written when it has a format; the default one will do.
    lxw_format* blank = lxw->addFormat(workbook);
    // If the sheet or the format could not be made, ok starts false and the write lambda skips
    // every cell. Close still runs, so the workbook is finished and released either way.
    bool ok = worksheet != nullptr && blank != nullptr;
    // Once a write fails, ok stays false and every later cell is skipped. Empty text becomes a
    // blank cell with the default format; any other text is written as UTF-8.
    auto write = [&](lxw_row_t row, lxw_col_t column, const QString& text)
    {
        if (!ok)
            return;
        const lxw_error error =
            text.isEmpty() ? lxw->writeBlank(worksheet, row, column, blank)
                           : lxw->writeString(worksheet, row, column, text.toUtf8().constData(), nullptr);
        ok = error == LXW_NO_ERROR;
    };
    for (int c = 0; c < ParameterTable::kColumns; ++c)
        write(0, static_cast<lxw_col_t>(c), table.titles[c]);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < ParameterTable::kColumns; ++c)
            write(static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), table.rows[r][c]);
    // Close is called before ok is tested, because it both writes the file and releases the
    // workbook. A failure in either one fails the export.
    return lxw->close(workbook) == LXW_NO_ERROR && ok;
}
} // namespace

ExportResult WriteParameterWorkbook(const QString& path, const ParameterTable& table,
                                    const QString& sheetName)
{
    const QFileInfo target(path);
    // A folder cannot be replaced by a rename, so it is refused before any temporary file is made.
    if (target.isDir())
        return ExportResult::TargetNotReplaceable;
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    QByteArray temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                             target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp replaces the six X characters in place, so temporary names the new file afterwards.
    // Only the name is kept, because the library creates its output at that path.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return ExportResult::WriteFailed;
    ::close(fd);
    // mkstemp makes the file for its owner only; the workbook gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can only be read by setting it, hence the set-and-restore above. With a mask of 022
    // the file ends up 0644. The data is fsynced before the rename so the renamed file is complete
    // on disk. Any failure here removes the temporary file and leaves the target alone.
    if (!WriteWorkbook(temporary, table, sheetName.toUtf8()) ||
        ::chmod(temporary.constData(), 0666 & ~mask) != 0 || !SyncPath(temporary, O_RDONLY))
    {
        ::unlink(temporary.constData());
        return ExportResult::WriteFailed;
    }
    // The rename replaces the target in one step. On failure the temporary file is removed and the
    // old target stays as it was.
    if (::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    {
        ::unlink(temporary.constData());
        return ExportResult::TargetNotReplaceable;
    }
    // Syncing the folder makes the rename itself durable. Its result is ignored, because the new
    // file is already in place by then.
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
    return ExportResult::Written;
}

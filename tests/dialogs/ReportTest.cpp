// The parameter table window, its workbook export and its printing, with real files on disk.

#include "ColorListCtrl.h"
#include "DataDefine.h"
#include "DataViewDlg.h"
#include "DialogTestSupport.h"
#include "DialogTestView.h"
#include "ExcelExport.h"
#include "KVR6Doc.h"
#include "ListCtrlPrint.h"
#include "ParameterTable.h"
#include "PdfText.h"
#include "PrintLayout.h"
#include "ScriptedPorts.h"
#include "SimImage.h"
#include "ViewServices.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace
{
// Answers the print dialog by sending the job to a PDF file, optionally for a page range.
class PdfPrintDialog : public PrintDialogPort
{
public:
    // Constructing the object installs it as the print dialog port, and destroying it installs
    // null. A print started while it lives reaches this object's Run, and one started after it is
    // gone does not.
    explicit PdfPrintDialog(QString path) : m_Path(std::move(path)) { PrintDialogPort::Install(this); }
    ~PdfPrintDialog() override { PrintDialogPort::Install(nullptr); }

    // The page range offered by the caller is recorded before the cancel check, so even a
    // cancelled run can be inspected. Returning false stands for the user dismissing the dialog.
    // Otherwise the printer writes a PDF to the constructor's path in the chosen page size.
    bool Run(QPrinter& printer, int minPage, int maxPage, QWidget* /*parent*/) override
    {
        ++runs;
        shownMin = minPage;
        shownMax = maxPage;
        if (cancel)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_Path);
        printer.setPageSize(pageSize);
        // A from of zero leaves the printer's own range untouched. For example, from = to = 2
        // restricts the job to the second page.
        if (from > 0)
            printer.setFromTo(from, to);
        return true;
    }

    int runs = 0;
    int shownMin = 0;
    int shownMax = 0;
    bool cancel = false;
    int from = 0;
    int to = 0;
    QPageSize pageSize{QPageSize::A4};

private:
    QString m_Path;
};

// Returns -1 when the file cannot be opened, which never equals a real page count. Reading the
// bytes as Latin-1 maps each byte to one character, so the pattern can match in binary content.
// The trailing [^s] excludes the "/Type /Pages" tree nodes, so only leaf page objects are counted.
int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(
        QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class ReportTest : public testing::Test
{
protected:
    // Each test starts from reset dialog state with the document's data loaded from
    // g_CurrentPreset slot 0. Tables built inside a test are therefore compared against a known
    // model.
    void SetUp() override
    {
        ResetDialogsState();
        m_Document.GetData().LoadPresetImage(g_CurrentPreset, 0);
        ASSERT_TRUE(m_Folder.isValid());
    }
    void TearDown() override { ResetDialogsState(); }

    // m_pData is set before show(), so the list is filled from the document when the window
    // appears. The tests below then treat the table as fixed from that moment.
    std::unique_ptr<CDataViewDlg> Open()
    {
        auto dialog = std::make_unique<CDataViewDlg>();
        dialog->m_pData = &m_Document.GetData();
        dialog->show();
        return dialog;
    }

    QString Path(const QString& name) const { return m_Folder.filePath(name); }

    CKVR6Doc m_Document;
    QTemporaryDir m_Folder;
    // Both scripted ports live as long as the fixture. Answers queued with Answer are consumed in
    // order by the code under test, and every request or shown box is recorded for the checks.
    ScriptedFileDialogs m_Files;
    ScriptedMessageBoxes m_Boxes;
};
// Row 0 of the sheet holds the titles, and table row r sits at sheet row r + 1. Every cell must
// exist, even one whose text is empty, and its blank flag must match that emptiness. This is why
// 172 data rows give a row count of 173.
void ExpectWorkbookHoldsTable(const QString& path, const ParameterTable& table)
{
    const std::optional<XlsxContents> book = ReadXlsx(path);
    ASSERT_TRUE(book.has_value()) << "not a readable workbook: " << path.toStdString();
    ASSERT_EQ(book->sheetNames, std::vector<QString>{QStringLiteral("CHS")});
    EXPECT_EQ(book->rowCount, 173) << "titles and 172 rows, the empty ones included";
    for (int c = 0; c < ParameterTable::kColumns; ++c)
        EXPECT_EQ(book->cells.at({0, c}).text.toStdString(), table.titles[c].toStdString());
    for (int r = 0; r < ParameterTable::kRows; ++r)
        for (int c = 0; c < ParameterTable::kColumns; ++c)
        {
            // find is used instead of at, so a missing cell reports its position instead of
            // throwing.
            const auto found = book->cells.find({r + 1, c});
            ASSERT_NE(found, book->cells.end()) << "no cell at row " << r << ", column " << c;
            EXPECT_EQ(found->second.text.toStdString(), table.rows[r][c].toStdString())
                << "row " << r << ", column " << c;
            EXPECT_EQ(found->second.blank, table.rows[r][c].isEmpty()) << "row " << r << ", column " << c;
        }
}

TEST_F(ReportTest, OpensWithTheTableOfTheModelInTheLanguageOfTheMoment)
{
    // The dialog is reopened for each language because the titles and button texts are read when
    // it opens. g_Language is reset by the fixture between tests.
    for (int language : {0, 1})
    {
        g_Language = language;
        auto dialog = Open();
        // The expected table is built from the same data after g_Language is set, so titles and
        // row texts follow the same language as the dialog.
        const ParameterTable expected = BuildParameterTable(m_Document.GetData());
        CColorListCtrl* list = dialog->List();
        ASSERT_EQ(list->columnCount(), 7);
        ASSERT_EQ(list->GetItemCount(), 172);
        for (int c = 0; c < 7; ++c)
        {
            EXPECT_EQ(list->columnWidth(c), 100);
            EXPECT_EQ(list->headerItem()->text(c), expected.titles[c]);
        }
        for (int r = 0; r < 172; ++r)
            for (int c = 0; c < 7; ++c)
                ASSERT_EQ(list->topLevelItem(r)->text(c), expected.rows[r][c])
                    << "row " << r << ", column " << c;
        EXPECT_EQ(dialog->windowTitle(), language ? QStringLiteral("参数值显示") : QStringLiteral("Report"));
        EXPECT_EQ(Child<QPushButton>(*dialog, CDataViewDlg::kPrintButtonId)->text(),
                  language ? QStringLiteral("打印") : QStringLiteral("Print"));
        EXPECT_EQ(Child<QPushButton>(*dialog, CDataViewDlg::kExportButtonId)->text(),
                  language ? QStringLiteral("导出Excel") : QStringLiteral("Export Excel"));

        // This also stores an image of the open window under a per-language name.
        SaveToGallery(*dialog, language ? QStringLiteral("report_zh") : QStringLiteral("report_en"));
    }
}

TEST_F(ReportTest, TheTableIsASnapshotOfTheMomentItOpened)
{
    auto dialog = Open();
    // The phase of output 0 is changed after the dialog opened. Row 163, column 1 must still show
    // the text captured at opening.
    m_Document.GetData().GetOutData(0)->SetPhase(1);
    EXPECT_EQ(dialog->List()->topLevelItem(163)->text(1), QStringLiteral("Pol+"));
}

TEST_F(ReportTest, ExportWritesTheTableAsAWorkbookNamedByTheUser)
{
    g_Language = 1;
    auto dialog = Open();
    // The answered path has no extension and points into a subfolder that does not yet exist.
    m_Files.Answer({Path(QStringLiteral("car/tuning"))});
    QTest::mouseClick(Child<QPushButton>(*dialog, CDataViewDlg::kExportButtonId), Qt::LeftButton);

    ASSERT_EQ(m_Files.requests.size(), 1u);
    const FileDialogPort::Request& asked = m_Files.requests.front();
    EXPECT_FALSE(asked.open);
    EXPECT_TRUE(asked.confirmOverwrite);
    EXPECT_EQ(asked.title, QStringLiteral("导出"));
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.xlsx")));
    const QFileInfo offered(asked.initialPath);
    // The offered default name is fourteen digits plus ".xlsx", inside a folder path ending in
    // MusicFile/CHS.
    EXPECT_TRUE(offered.path().endsWith(QStringLiteral("MusicFile/CHS"))) << offered.path().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}\\.xlsx$")).match(offered.fileName()).hasMatch())
        << offered.fileName().toStdString();

    // The folder along the path was made and ".xlsx" appended.
    ExpectWorkbookHoldsTable(Path(QStringLiteral("car/tuning.xlsx")), dialog->Table());
    EXPECT_TRUE(m_Boxes.shown.empty());
    // Counting hidden files as well means a leftover temporary file beside the workbook would make
    // the count 2.
    EXPECT_EQ(QDir(Path(QStringLiteral("car"))).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left beside the workbook";
}

TEST_F(ReportTest, ExportOverAnExistingWorkbookReplacesIt)
{
    const QString path = Path(QStringLiteral("old.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
    }
    auto dialog = Open();
    // The second, empty answer cancels the second export's file dialog.
    m_Files.Answer({path, QString()});
    dialog->OnExportExcel();
    ExpectWorkbookHoldsTable(path, dialog->Table());
    // A cancelled second export writes nothing.
    const QDateTime written = QFileInfo(path).lastModified();
    dialog->OnExportExcel();
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    EXPECT_TRUE(m_Boxes.shown.empty());
}

TEST_F(ReportTest, AFailedExportShowsItsMessageAndKeepsWhatWasThere)
{
    auto dialog = Open();
    // The target is a folder: it stays a folder.
    const QString folder = Path(QStringLiteral("taken.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_Files.Answer({folder});
    // When the target is a folder the export must fail, and the folder must survive.
    dialog->OnExportExcel();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A folder nobody can write in, not even the superuser.
    m_Files.Answer({QStringLiteral("/proc/qad-report.xlsx")});
    dialog->OnExportExcel();
    // These are the box texts recorded across both failed attempts, in this order.
    EXPECT_EQ(m_Boxes.Texts(), (std::vector<QString>{QStringLiteral("覆盖文件时出错!"),
                                                     QStringLiteral("Export Excel failed!")}));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/qad-report.xlsx")));
}

TEST_F(ReportTest, AWorkbookThatCannotBeMadeLeavesTheOldFileByteForByte)
{
    const QString path = Path(QStringLiteral("kept.xlsx"));
    const ParameterTable table = BuildParameterTable(m_Document.GetData());
    // The first write goes straight through WriteParameterWorkbook with a valid sheet name, giving
    // a real workbook whose bytes are kept for comparison.
    ASSERT_EQ(WriteParameterWorkbook(path, table, QStringLiteral("CHS")), ExportResult::Written);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // A sheet name the format does not allow makes the library give up half-way.
    EXPECT_EQ(WriteParameterWorkbook(path, table, QStringLiteral("CHS:[bad]")), ExportResult::WriteFailed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // A single file in the folder means the failed write left no partial or temporary file beside
    // the original.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ReportTest, ExportDoesNothingInOtherProductModesOrForAnEmptyTable)
{
    auto dialog = Open();
    // Product mode 3 must make the export return before it asks for a file. The mode is restored
    // before the empty dialog is tried, so that dialog's early return comes from having no rows.
    g_ProductMode = 3;
    dialog->OnExportExcel();
    g_ProductMode = 1;
    CDataViewDlg empty;
    empty.show(); // no model: no rows
    empty.OnExportExcel();
    EXPECT_TRUE(m_Files.requests.empty());
}

TEST_F(ReportTest, PrintWritesEveryPageOfTheTableToAPdf)
{
    auto dialog = Open();
    const QString pdf = Path(QStringLiteral("report.pdf"));
    PdfPrintDialog printDialog(pdf);
    CListCtrlPrint print;
    // The header and footer use \r\n line breaks here, while the layout tests below use \n.
    print.m_Header = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    print.m_Footer = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    print.m_PageFormat = QStringLiteral("Page %d of %d");
    print.m_pList = dialog->List();
    print.OnFilePrint(dialog.get());

    const PrintLayout& layout = print.Layout();
    ASSERT_GE(layout.pageCount, 2) << "172 rows of 8-point text do not fit one A4 page";
    // This is the ceiling of 172 / rowsPerPage. For example, 86 rows per page gives exactly 2
    // pages.
    EXPECT_EQ(layout.pageCount, (172 + layout.rowsPerPage - 1) / layout.rowsPerPage);
    EXPECT_EQ(PdfPages(pdf), layout.pageCount);
    EXPECT_EQ(print.m_JobTitle, QStringLiteral("senza nome"));
    // The print dialog must offer page 1 as its first page.
    EXPECT_EQ(printDialog.shownMin, 1);
}

TEST_F(ReportTest, PrintButtonPrintsTheChosenPagesOnly)
{
    auto dialog = Open();
    const QString pdf = Path(QStringLiteral("page2.pdf"));
    PdfPrintDialog printDialog(pdf);
    printDialog.from = 2;
    printDialog.to = 2;
    // The print button must run the print dialog once. With from = to = 2 the PDF then holds a
    // single page.
    QTest::mouseClick(Child<QPushButton>(*dialog, CDataViewDlg::kPrintButtonId), Qt::LeftButton);
    EXPECT_EQ(printDialog.runs, 1);
    EXPECT_EQ(PdfPages(pdf), 1);

    const QString none = Path(QStringLiteral("cancelled.pdf"));
    // Constructing this object installs it in place of printDialog, so OnPrint reaches it. Being
    // declared later, it is destroyed and uninstalled first.
    PdfPrintDialog cancelled(none);
    cancelled.cancel = true;
    dialog->OnPrint();
    // A cancelled dialog returns before the printer is given a file name, so no file may appear.
    EXPECT_FALSE(QFileInfo::exists(none));
    EXPECT_TRUE(m_Boxes.shown.empty());
}

// ---- Values the amplifier holds ------------------------------------------------------------------

// The six channels' delays on the amplifier, 0.5 to 2.5 ms. No read of the device fills the
// listening positions' table: a report built from it shows 0.000 ms for every channel.
constexpr std::array<int, 6> kDeviceDelays{24, 48, 72, 96, 110, 120};
// These are row indexes into the report's 172 rows, used both for the list items and as workbook
// row r + 1.
constexpr int kDelayRow = 164;
constexpr int kThresholdRow = 168;
constexpr int kAttackRow = 169;
// This is the byte offset of the delay word inside each output's basic slot.
constexpr std::size_t kDelayInBasicSlot = 4;

// The limiters on the amplifier: CH1 a threshold in its steps with an attack past them, CH3 a
// threshold one step past them; the others keep a fresh amplifier's slot of spaces (0x2020, 0x20).
constexpr int kCh1Threshold = 350; // 5.0 dBu
constexpr int kCh1Attack = 107;
constexpr int kCh3Threshold = 361;

// The expected text is the device value over 48 milliseconds, to three decimals. For example, 24
// gives 0.500 and 110 gives 110 / 48 = 2.2917, shown as 2.292. Only the unit suffix changes with
// the language.
std::vector<QString> DelayTexts(bool chinese)
{
    std::vector<QString> texts;
    for (const char* ms : {"0.500", "1.000", "1.500", "2.000", "2.292", "2.500"})
        texts.push_back(QString::fromLatin1(ms) + (chinese ? QStringLiteral("毫秒") : QStringLiteral("MS")));
    return texts;
}

// What one row of the report shows for CH1..CH6: in the window's table, in the exported workbook
// (an empty cell reads as ""), and whether the print holds the row's label and its six texts one
// after the other.
struct ShownRow
{
    // table and workbook each hold the texts of columns 1 to 6. Column 0, the label, is used only
    // for the print order check.
    std::vector<std::string> table;
    std::vector<std::string> workbook;
    bool printedInOrder = false;
};

class ReportDeviceValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Image 0 of the simulated amplifier is edited in a copy and written back with SetImage
        // before the view connects and reads. The document therefore receives these values through
        // a real read.
        SimPresetImage live = view.amp.Image(0);
        // The words are stored little-endian, low byte first. For example, 350 is stored as 0x5E
        // followed by 0x01.
        const auto putWord = [&live](std::size_t at, int value)
        {
            live[at] = static_cast<std::uint8_t>(value & 0xFF);
            live[at + 1] = static_cast<std::uint8_t>(value >> 8);
        };
        // Each channel's delay goes to its output block, at the basic slot's byte offset plus
        // kDelayInBasicSlot.
        for (int c = 0; c < 6; ++c)
            putWord(simimage::OutputOffset(c) + simimage::kBasicSlot * simimage::kSlotBytes +
                        kDelayInBasicSlot,
                    kDeviceDelays[static_cast<std::size_t>(c)]);
        const std::size_t limiter = simimage::kLimiterSlot * simimage::kSlotBytes;
        putWord(simimage::OutputOffset(0) + limiter, kCh1Threshold);
        // The attack is a single byte stored directly after the two-byte threshold word in the
        // limiter slot.
        live[simimage::OutputOffset(0) + limiter + 2] = kCh1Attack;
        putWord(simimage::OutputOffset(2) + limiter, kCh3Threshold);
        view.amp.SetImage(0, live);
        ASSERT_TRUE(view.ConnectAndRead());
        ASSERT_TRUE(m_Folder.isValid());
    }

    // Opens the report in the language of the moment, exports and prints it, and reads the rows.
    std::map<int, ShownRow> Show(const std::vector<int>& rows,
                                 const std::map<int, std::vector<QString>>& expected)
    {
        std::map<int, ShownRow> shown;
        CDataViewDlg dialog;
        dialog.m_pData = &view.GetDocument()->GetData();
        dialog.show();
        // Each call uses a fresh stem, so the two languages' exports and prints never overwrite
        // each other's files.
        const QString stem = QStringLiteral("report-%1").arg(++m_Reports);
        const QString workbook = m_Folder.filePath(stem + QStringLiteral(".xlsx"));
        m_Files.Answer({workbook});
        dialog.OnExportExcel();
        // The workbook is read before printing. A failed export leaves book empty, and then every
        // workbook cell below reads as "".
        const std::optional<XlsxContents> book = ReadXlsx(workbook);
        const QString pdf = m_Folder.filePath(stem + QStringLiteral(".pdf"));
        PdfPrintDialog printDialog(pdf);
        dialog.OnPrint();
        const std::optional<std::vector<std::vector<QString>>> pages = ReadPdfTexts(pdf);
        EXPECT_TRUE(book.has_value()) << "not a readable workbook: " << workbook.toStdString();
        EXPECT_TRUE(pages.has_value()) << "not a readable PDF: " << pdf.toStdString();
        QString printed;
        // The texts of all pages are joined without separators. A row's label followed directly by
        // its six texts therefore shows that they were drawn one after the other.
        for (const std::vector<QString>& page : pages.value_or(std::vector<std::vector<QString>>{}))
            for (const QString& text : page)
                printed += text;
        for (int r : rows)
        {
            ShownRow& row = shown[r];
            const QTreeWidgetItem* item = dialog.List()->topLevelItem(r);
            QString inOrder = item->text(0);
            for (int c = 1; c <= 6; ++c)
            {
                row.table.push_back(item->text(c).toStdString());
                std::string inBook;
                if (book)
                {
                    // Sheet row r + 1 holds report row r, because the titles take row 0.
                    const auto cell = book->cells.find({r + 1, c});
                    if (cell != book->cells.end())
                        inBook = cell->second.text.toStdString();
                }
                row.workbook.push_back(inBook);
            }
            // The expected texts, not the ones in the table, are appended to the label, so the
            // print is checked on its own.
            for (const QString& text : expected.at(r))
                inOrder += text;
            row.printedInOrder = printed.contains(inOrder);
        }
        // The joined print text is kept for callers that look for texts anywhere on the pages.
        m_Printed = printed;
        return shown;
    }

    // Shows the threshold and attack rows in both languages and checks them everywhere they go.
    void ExpectLimiterRows(const std::vector<QString>& thresholds, const std::vector<QString>& attacks)
    {
        for (int language : {0, 1})
        {
            SCOPED_TRACE(language ? "Chinese" : "English");
            g_Language = language;
            const std::map<int, ShownRow> rows =
                Show({kThresholdRow, kAttackRow}, {{kThresholdRow, thresholds}, {kAttackRow, attacks}});
            // Each row is checked against the same expected list in the table, the workbook and
            // the print.
            for (const auto& [r, expected] :
                 {std::pair{kThresholdRow, thresholds}, std::pair{kAttackRow, attacks}})
            {
                SCOPED_TRACE("row " + std::to_string(r));
                EXPECT_EQ(rows.at(r).table, Strings(expected)) << "table";
                EXPECT_EQ(rows.at(r).workbook, Strings(expected)) << "workbook";
                EXPECT_TRUE(rows.at(r).printedInOrder) << "print";
            }
            for (const char* impossible : {"792.4dBu", "6.1dBu", "101ms"})
                EXPECT_FALSE(m_Printed.contains(QLatin1String(impossible))) << impossible;
            // No other row prints a level or a time in ms: an empty cell printed with a text would
            // add to its count.
            for (const std::vector<QString>* row : {&thresholds, &attacks})
                for (const QString& text : *row)
                {
                    if (!text.isEmpty())
                    {
                        // For example, "26ms" expected once in the attack row must occur exactly
                        // once in the whole print. In the edited test it must occur twice.
                        EXPECT_EQ(m_Printed.count(text), std::count(row->begin(), row->end(), text))
                            << text.toStdString();
                    }
                }
            EXPECT_TRUE(m_Boxes.shown.empty());
        }
    }

    // Converting to std::string lets gtest print a mismatch as readable text.
    static std::vector<std::string> Strings(const std::vector<QString>& texts)
    {
        std::vector<std::string> out;
        for (const QString& text : texts)
            out.push_back(text.toStdString());
        return out;
    }

    DialogTestView view;
    QTemporaryDir m_Folder;
    ScriptedFileDialogs m_Files;
    ScriptedMessageBoxes m_Boxes;
    QString m_Printed;
    int m_Reports = 0;
};

TEST_F(ReportDeviceValuesTest, TheTableTheWorkbookAndThePrintShowTheDelaysTheAmplifierHolds)
{
    for (int language : {0, 1})
    {
        SCOPED_TRACE(language ? "Chinese" : "English");
        g_Language = language;
        // For example, the English list begins with "0.500MS" and the Chinese one with the same
        // number followed by the Chinese unit.
        const std::vector<QString> expected = DelayTexts(language != 0);
        const ShownRow row = Show({kDelayRow}, {{kDelayRow, expected}}).at(kDelayRow);
        EXPECT_EQ(row.table, Strings(expected)) << "table";
        EXPECT_EQ(row.workbook, Strings(expected)) << "workbook";
        // What the pages show, drawn one after the other: the row's label and its six cells follow
        // each other, and no channel is printed without its delay.
        EXPECT_TRUE(row.printedInOrder) << "print";
        // A channel printed as 0.000 would mean its delay was taken from a table that no device
        // read fills.
        EXPECT_FALSE(m_Printed.contains(language ? QStringLiteral("0.000毫秒") : QStringLiteral("0.000MS")));
        EXPECT_TRUE(m_Boxes.shown.empty());
    }
}

// A threshold or an attack outside its steps is an empty cell everywhere the report goes, never a
// level such as 792.4 dBu; so is the attack of a fresh amplifier's slot of spaces (CH2, CH4 to CH6),
// a filler byte beside a threshold and a release that are still the spaces, although its code 0x20
// is a step. Beside CH3's threshold, which is no longer the spaces, the same byte is 26 ms.
TEST_F(ReportDeviceValuesTest, ALimiterValueOutsideItsStepsIsAnEmptyCellInTheTableTheWorkbookAndThePrint)
{
    ExpectLimiterRows({QStringLiteral("5.0dBu"), {}, {}, {}, {}, {}},
                      {{}, {}, QStringLiteral("26ms"), {}, {}, {}});
}

// An edit that sets the attack of a slot of spaces to 26 ms, the filler's own code, sets a time.
TEST_F(ReportDeviceValuesTest, AnAttackSetTo26msInASlotOfSpacesShowsInTheTableTheWorkbookAndThePrint)
{
    // Output index 3 is CH4, so the fourth attack cell becomes "26ms" while CH3 keeps its own.
    view.GetDocument()->GetData().GetOutData(3)->SetLimiterAttack(0x20);
    ExpectLimiterRows({QStringLiteral("5.0dBu"), {}, {}, {}, {}, {}},
                      {{}, {}, QStringLiteral("26ms"), QStringLiteral("26ms"), {}, {}});
}

// ---- The print layout as a pure function -----------------------------------------------------

// A font whose every character is 6 device units wide and whose lines are 10 high, so the
// layout's arithmetic can be followed by hand.
QSize MonoMeasure(PrintFont /*font*/, const QString& text, int width)
{
    // Characters are six units wide, and a line holds as many whole characters as fit, at least
    // one. For example, at width 100 a 20-character line is 120 wide, the line capacity is 96, and
    // it wraps to 2 lines: the result is 96 wide and 20 high. An empty line still counts as one
    // line, so a text ending in "\n" gains a line.
    int lines = 0;
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
    {
        const int length = static_cast<int>(line.size()) * 6;
        const int perLine = std::max(width / 6, 1) * 6;
        const int wrapped = std::max(1, (length + perLine - 1) / std::max(perLine, 1));
        lines += line.isEmpty() ? 1 : wrapped;
        widest = std::max(widest, std::min(length, perLine));
    }
    return {widest, lines * 10};
}

PrintTable SampleTable(int rows)
{
    PrintTable table;
    // The screen widths add up to 700, and each row repeats its own index in all seven columns.
    table.screenWidths = {100, 100, 100, 100, 100, 100, 100};
    table.alignments.assign(7, Qt::AlignHCenter);
    table.titles = {"Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub"};
    for (int r = 0; r < rows; ++r)
        table.rows.push_back(std::vector<QString>(7, QString::number(r)));
    return table;
}

PrintRequest Request(QRect page)
{
    PrintRequest request;
    request.page = page;
    request.margins = QMargins(20, 20, 20, 20);
    // Split on \n, this header gives three parts, the last one empty, so it measures 30 high. The
    // footer measures 20.
    request.header = QStringLiteral("This is the report of the file\nMultiline!\n");
    request.footer = QStringLiteral("Just a huar for the footers\neventually multiline too ..");
    request.pageFormat = QStringLiteral("Page %d of %d");
    request.measure = MonoMeasure;
    request.bodyTextHeight = 6; // rows of 10, each 11 with its rule
    return request;
}

// Content height h - 40; less the title row (10), the header (three lines: 30) and the footer
// (two lines: 20) leaves h - 100; rows per page = floor((h - 100) / 11) - 1.
TEST(PrintLayoutTest, RowsPerPageDecideThePageCount)
{
    const PrintTable table = SampleTable(172);
    // Height 100 + 87 * 11 leaves 87 * 11 units for the rows. floor(957 / 11) - 1 = 86 rows per
    // page, and 172 / 86 = 2 pages exactly.
    const PrintLayout two = LayOutPrint(Request(QRect(0, 0, 800, 100 + 87 * 11)), table);
    EXPECT_EQ(two.rowsPerPage, 86);
    EXPECT_EQ(two.pageCount, 2);
    // One row height less gives floor(946 / 11) - 1 = 85 rows per page. Then 172 rows need
    // ceil(172 / 85) = 3 pages.
    const PrintLayout three = LayOutPrint(Request(QRect(0, 0, 800, 100 + 86 * 11)), table);
    EXPECT_EQ(three.rowsPerPage, 85);
    EXPECT_EQ(three.pageCount, 3);
    ASSERT_EQ(three.pages.size(), 3u);
    for (const PrintedPage& page : three.pages)
    {
        const QString number = QStringLiteral("Page %1 of 3").arg(page.number);
        const auto found = std::find_if(page.texts.begin(), page.texts.end(),
                                        [&](const PrintedText& t) { return t.text == number; });
        ASSERT_NE(found, page.texts.end()) << number.toStdString();
        // 800 - 20 - 1 is the last unit inside the right margin on an 800-wide page.
        EXPECT_EQ(found->rect.right(), 800 - 20 - 1) << "the page number stands against the right margin";
        EXPECT_EQ(found->rect.top(), 20);
    }
}

TEST(PrintLayoutTest, EveryPageHasItsFullNumberOfRuledRowsAndTheFooterAtTheBottom)
{
    const PrintLayout layout = LayOutPrint(Request(QRect(0, 0, 800, 100 + 87 * 11)), SampleTable(172));
    const PrintedPage& last = layout.pages.back();
    // 172 - 86 = 86 items on the last page: every slot filled; with 100 items the second page has
    // 14 items and 72 empty ruled slots.
    const PrintLayout partial = LayOutPrint(Request(QRect(0, 0, 800, 100 + 87 * 11)), SampleTable(100));
    auto bodyTexts = [](const PrintedPage& page)
    {
        return std::count_if(page.texts.begin(), page.texts.end(),
                             [](const PrintedText& t) { return t.font == PrintFont::Body; });
    };
    auto verticalRules = [](const PrintedPage& page)
    {
        return std::count_if(page.lines.begin(), page.lines.end(),
                             [](const QLine& l) { return l.x1() == l.x2(); });
    };
    // The 7 title cells are included on each page. The last page of 172 rows holds 86 rows of 7
    // cells.
    EXPECT_EQ(bodyTexts(last), 7 + 86 * 7);
    EXPECT_EQ(bodyTexts(partial.pages[1]), 7 + 14 * 7);
    // The vertical rules run the full body height, so a page with empty slots has as many as a
    // full page.
    EXPECT_EQ(verticalRules(partial.pages[1]), verticalRules(last)) << "empty slots are ruled too";

    const auto footer = std::find_if(last.texts.begin(), last.texts.end(),
                                     [](const PrintedText& t) { return t.font == PrintFont::Footer; });
    ASSERT_NE(footer, last.texts.end());
    // The expected top is the page height less the 20-unit bottom margin and 22 more units.
    EXPECT_EQ(footer->rect.top(), 100 + 87 * 11 - 20 - 22) << "the footer block sits on the bottom margin";
}

TEST(PrintLayoutTest, ColumnsKeepTheirScreenProportionsAndFillTheWidth)
{
    PrintTable table = SampleTable(3);
    table.screenWidths = {200, 100, 100, 100, 100, 100, 100};
    // An 840-wide page less margins of 20 on each side leaves 800, equal to the screen total, so
    // the edges are the screen widths added up.
    const PrintLayout layout = LayOutPrint(Request(QRect(0, 0, 840, 600)), table);
    // Content width 800 for 800 screen pixels.
    EXPECT_EQ(layout.columnEdges, (std::vector<int>{0, 200, 300, 400, 500, 600, 700, 800}));
    const PrintLayout a4 = LayOutPrint(Request(QRect(0, 0, 4961, 7016)), table);
    EXPECT_EQ(a4.columnEdges.back(), 4961 - 40);
    // The scale is 4921 / 800 and the result is truncated. For example, 200 * 6.15125 = 1230.25
    // gives 1230, while the last edge is exactly the content width.
    EXPECT_EQ(a4.columnEdges[1], static_cast<int>(200 * (4921.0 / 800)));
}

TEST(PrintLayoutTest, ALongHeaderWrapsBeforeThePageNumber)
{
    PrintRequest request = Request(QRect(0, 0, 400, 600));
    request.header = QString(100, QLatin1Char('x'));
    const PrintLayout layout = LayOutPrint(request, SampleTable(5));
    const PrintedPage& page = layout.pages.front();
    const auto number =
        std::find_if(page.texts.begin(), page.texts.end(),
                     [](const PrintedText& t) { return t.text.startsWith(QStringLiteral("Page")); });
    const auto header =
        std::find_if(page.texts.begin(), page.texts.end(),
                     [](const PrintedText& t) { return t.text.startsWith(QStringLiteral("xxx")); });
    ASSERT_NE(number, page.texts.end());
    ASSERT_NE(header, page.texts.end());
    // The header's rectangle must end before the page number's begins, and the header must be
    // marked to wrap.
    EXPECT_LE(header->rect.right(), number->rect.left());
    EXPECT_TRUE(header->wrap);
}

TEST(PrintLayoutTest, AZeroWidthPageOrZeroScreenWidthsLayOutWithoutDividingByZero)
{
    PrintTable table = SampleTable(10);
    // A 40-wide page leaves zero content width after the margins, so every edge is 0. The layout
    // still produces at least one page.
    const PrintLayout narrow = LayOutPrint(Request(QRect(0, 0, 40, 600)), table);
    EXPECT_EQ(narrow.columnEdges, std::vector<int>(8, 0));
    EXPECT_GE(narrow.pageCount, 1);
    table.screenWidths.assign(7, 0);
    // With every screen width 0, the 700 content units are split equally into 100 each.
    const PrintLayout even = LayOutPrint(Request(QRect(0, 0, 740, 600)), table);
    EXPECT_EQ(even.columnEdges, (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700}));
    // A 50-high page has no room left after margins, header, title and footer, yet at least one
    // row per page is kept. Its 3 rows therefore take 3 pages, while an empty table takes none.
    const PrintLayout tiny = LayOutPrint(Request(QRect(0, 0, 800, 50)), SampleTable(3));
    EXPECT_EQ(tiny.rowsPerPage, 1);
    EXPECT_EQ(tiny.pageCount, 3);
    EXPECT_EQ(LayOutPrint(Request(QRect(0, 0, 800, 600)), SampleTable(0)).pageCount, 0);
}

TEST(PrintLayoutTest, PageNumberTextFillsBothNumbers)
{
    EXPECT_EQ(PageNumberText(QStringLiteral("Page %d of %d"), 2, 3), QStringLiteral("Page 2 of 3"));
    EXPECT_EQ(PageNumberText(QStringLiteral("%d"), 7, 9), QStringLiteral("7"));
    // A format without %d is returned unchanged, and a single %d takes the page number.
    EXPECT_EQ(PageNumberText(QStringLiteral("no number"), 1, 1), QStringLiteral("no number"));
}
} // namespace

/*
 * Shows the model's parameter table read-only in a list, built when the window is first shown from
 * the snapshot that BuildParameterTable makes. That same snapshot feeds both outputs. Printing
 * goes through CListCtrlPrint on the list. The workbook export asks for a file name, makes the
 * folders for it and has WriteParameterWorkbook write it, reporting a failure in a message box.
 * Captions follow g_Language at the first show, and export runs only in product modes 1 and 2.
 */
#include "DataViewDlg.h"

#include "ColorListCtrl.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "ExcelExport.h"
#include "FileDialogPort.h"
#include "ListCtrlPrint.h"
#include "MessageBoxPort.h"
#include "ProgramFont.h"
#include "ViewServices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidgetItem>

namespace
{
constexpr int kColumnWidth = 100;
const QColor kTableBackground(247, 247, 255);
const QColor kTableText(0, 0, 255);

QString ByLanguage(const char* english, const char* chinese)
{
    // Any g_Language value other than 0 picks the Chinese text; the chosen bytes are read as
    // UTF-8.
    return QString::fromUtf8(g_Language != 0 ? chinese : english);
}
} // namespace

CDataViewDlg::CDataViewDlg(QWidget* parent) : CInitOnShow(parent)
{
    // The window keeps one fixed size, converted from dialog units, so the list and buttons sit at
    // fixed places.
    setFixedSize(DialogUnits::Size(377, 247));
    setFont(ProgramFont::ArialPoints(80));
    m_PrintButton = new QPushButton(QStringLiteral("打印"), this);
    m_PrintButton->setGeometry(DialogUnits::Rect(16, 7, 50, 12));
    SetControlId(m_PrintButton, kPrintButtonId);
    m_ExportButton = new QPushButton(QStringLiteral("导出Excel"), this);
    m_ExportButton->setGeometry(DialogUnits::Rect(130, 7, 50, 12));
    SetControlId(m_ExportButton, kExportButtonId);
    m_List = new CColorListCtrl(this);
    m_List->setGeometry(DialogUnits::Rect(7, 21, 365, 218));
    SetControlId(m_List, kTableId);
    // Neither button is default or auto-default, so Enter in the window presses no button.
    for (QPushButton* button : {m_PrintButton, m_ExportButton})
    {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_PrintButton, &QPushButton::clicked, this, &CDataViewDlg::OnPrint);
    connect(m_ExportButton, &QPushButton::clicked, this, &CDataViewDlg::OnExportExcel);
    setWindowTitle(QStringLiteral("参数值显示"));
}

void CDataViewDlg::OnInitDialog()
{
    MarkInitialised();
    m_PrintButton->setText(ByLanguage("Print", "打印"));
    m_ExportButton->setText(ByLanguage("Export Excel", "导出Excel"));
    setWindowTitle(ByLanguage("Report", "参数值显示"));
    m_List->setRootIsDecorated(false);
    m_List->setAllColumnsShowFocus(true);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setStyleSheet(QStringLiteral("QTreeView { background: %1; color: %2; gridline-color: #c0c0d0; }"
                                         "QTreeView::item { border-right: 1px solid #c0c0d0;"
                                         " border-bottom: 1px solid #c0c0d0; }")
                              .arg(kTableBackground.name(), kTableText.name()));
    FillTable();
}

// Rebuilds the snapshot from the model, or takes an empty table with no model, then rebuilds the
// list. An empty table leaves the list with no columns and no rows, which also makes
// ExportListToExcel do nothing.
void CDataViewDlg::FillTable()
{
    if (m_pData != nullptr)
        m_Table = BuildParameterTable(*m_pData);
    else
        m_Table = {};
    m_List->DeleteAllItems();
    m_List->setColumnCount(0);
    if (m_Table.rows.empty())
        return;
    for (int c = 0; c < ParameterTable::kColumns; ++c)
    {
        m_List->InsertColumn(c, m_Table.titles[c], kColumnWidth);
        m_List->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    // The first cell of row r creates its item, the remaining cells are set on that item, and
    // every cell is centred.
    for (int r = 0; r < ParameterTable::kRows; ++r)
    {
        m_List->InsertItem(r, m_Table.rows[r][0]);
        QTreeWidgetItem* item = m_List->topLevelItem(r);
        for (int c = 0; c < ParameterTable::kColumns; ++c)
        {
            if (c > 0)
                m_List->SetItemText(r, c, m_Table.rows[r][c]);
            item->setTextAlignment(c, Qt::AlignCenter);
        }
    }
}

// The page format takes the page number and the page count through its two %d markers.
void CDataViewDlg::OnPrint()
{
    CListCtrlPrint print;
    print.m_Header = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    print.m_Footer = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    print.m_PageFormat = QStringLiteral("Page %d of %d");
    print.m_pList = m_List;
    print.OnFilePrint(this);
}

void CDataViewDlg::OnExportExcel()
{
    // In any other product mode the button does nothing; the sheet is always named CHS.
    if (g_ProductMode == 1 || g_ProductMode == 2)
        ExportListToExcel(QStringLiteral("CHS"));
}

void CDataViewDlg::ExportListToExcel(const QString& tableName)
{
    // An empty list asks for no file and writes nothing.
    if (m_List->GetItemCount() == 0)
        return;
    QString path;
    if (!AskExcelFileName(path))
        return;
    // A written workbook gets no message, and each failure shows its own box; the replace error is
    // shown only in Chinese.
    switch (WriteParameterWorkbook(path, m_Table, tableName))
    {
    case ExportResult::Written:
        break;
    case ExportResult::TargetNotReplaceable:
        ShowMessageBox(QStringLiteral("覆盖文件时出错!"), MessageBoxPort::Ok, MessageBoxPort::NoIcon, this);
        break;
    case ExportResult::WriteFailed:
        ShowMessageBox(ByLanguage("Export Excel failed!", "导出Excel失败!"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, this);
        break;
    }
}

QString CDataViewDlg::ExportFolder()
{
    const QString appFolder = QCoreApplication::applicationDirPath();
    const QString beside = QDir(appFolder).filePath(QStringLiteral("MusicFile/CHS"));
    // An existing MusicFile/CHS beside the program is used even when the program's folder is
    // read-only. The folder is only named here; AskExcelFileName makes it later.
    if (QFileInfo(beside).isDir() || QFileInfo(appFolder).isWritable())
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("MusicFile/CHS"));
}

bool CDataViewDlg::AskExcelFileName(QString& path)
{
    FileDialogPort::Request request;
    request.open = false;
    request.confirmOverwrite = true;
    request.title = ByLanguage("Load", "导出");
    request.filter = QStringLiteral("Excel(*.xlsx) (*.xlsx)");
    // The time of the export as the name offered, in the folder every export starts from.
    request.initialPath =
        QDir(ExportFolder())
            .filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
                      QStringLiteral(".xlsx"));
    request.parent = this;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    if (!chosen || chosen->isEmpty())
        return false;
    path = QFileInfo(chosen->front()).absoluteFilePath();
    // The suffix is checked without regard to case, so Report.XLSX stays as it is and report
    // becomes report.xlsx.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // MakePath's result is not used; success is judged by whether the folder holding the file
    // exists afterwards.
    MakePath(path, true);
    return QFileInfo(path).absoluteDir().exists();
}

bool CDataViewDlg::MakePath(const QString& path, bool isFile)
{
    const QFileInfo info(path);
    // For a file only the folders above it are made. The return reads whether path itself exists,
    // so for a workbook not yet written it is false even when the folders were made.
    QDir().mkpath(isFile ? info.absolutePath() : info.absoluteFilePath());
    return info.exists();
}

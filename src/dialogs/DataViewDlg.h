#pragma once

// The parameter table window: every parameter of the six output channels as one read-only table,
// a snapshot taken when the window opens. It prints the table and exports it as a workbook; it
// never changes the model and sends nothing to the device.

#include "InitOnShow.h"
#include "ParameterTable.h"

#include <QDialog>

class CColorListCtrl;
class CKTV_Data;
class CViewServices;
class QPushButton;

class CDataViewDlg : public CInitOnShow<QDialog>
{
    Q_OBJECT

public:
    static constexpr int kPrintButtonId = 1366;
    static constexpr int kTableId = 1367;
    static constexpr int kExportButtonId = 1369;

    explicit CDataViewDlg(QWidget* parent = nullptr);

    // Set by the opener before the window opens.
    CViewServices* m_pView = nullptr;
    CKTV_Data* m_pData = nullptr;

    // Builds the texts in the language of the moment and fills the table; the opener's exec()
    // calls it through showEvent, once.
    void OnInitDialog() override;
    void FillTable();
    void OnPrint();
    void OnExportExcel();
    // Asks for the workbook and writes the table to it under the sheet name.
    void ExportListToExcel(const QString& tableName);
    // The save dialog of the workbook; the chosen path, ".xlsx" appended unless present. False
    // when cancelled or when the folders along the path cannot be made.
    bool AskExcelFileName(QString& path);
    // Makes the folders along path (and path itself when it is no file); whether path exists.
    static bool MakePath(const QString& path, bool isFile);
    // The folder the save dialog starts in: MusicFile/CHS beside the program, or under the user's
    // documents folder when the program's folder is not writable.
    static QString ExportFolder();

    const ParameterTable& Table() const { return m_Table; }
    CColorListCtrl* List() const { return m_List; }

private:
    QPushButton* m_PrintButton = nullptr;
    QPushButton* m_ExportButton = nullptr;
    CColorListCtrl* m_List = nullptr;
    ParameterTable m_Table;
};

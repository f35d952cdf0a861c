#pragma once

// Writes the parameter table as an .xlsx workbook: one sheet, the column titles as its first row,
// then every row of the table, empty cells written as blank cells. The workbook is written to a
// new temporary file beside the target, flushed to disk, and only then renamed over the target,
// so a failure at any point keeps the old file as it was.

#include "ParameterTable.h"

#include <QString>

enum class ExportResult
{
    Written,
    TargetNotReplaceable, // the target is a folder, or the rename over it failed
    WriteFailed,          // the folder cannot be written or the workbook could not be made
};

ExportResult WriteParameterWorkbook(const QString& path, const ParameterTable& table,
                                    const QString& sheetName);

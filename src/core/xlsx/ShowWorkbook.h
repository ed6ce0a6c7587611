#pragma once
// Hands a finished workbook to the operator: it is written into the Excel folder of the
// program folder under a name of its own and opened with the desktop's application for
// .xlsx files. The workbook is the operator's from then on; the program keeps no hold on it.
#include <QString>

namespace core::xlsx {

class Workbook;

// The message of a workbook that cannot be written or opened.
inline const QString kCannotRunExcel = QStringLiteral("엑셀을 실행할 수 없습니다.");

// Opens a written workbook for the operator. The program uses the desktop's default
// application; tests install one that records the path.
class WorkbookViewer {
public:
    virtual ~WorkbookViewer() = default;
    virtual bool open(const QString& path) = 0;
};
// nullptr restores the desktop's application.
void setWorkbookViewer(WorkbookViewer* viewer);

// The Excel folder, created when missing; empty when it cannot be created.
QString excelFolder();

// Writes the workbook into the Excel folder as "<name>_<yyyyMMdd_HHmmss>.xlsx" (with "_2",
// "_3" ... when that file exists); name is reduced to letters, digits, blanks, "-" and "_".
// Returns the path, or empty with the reason in *error.
QString saveWorkbook(const Workbook& book, const QString& name, QString* error = nullptr);

// Saves the workbook and opens it. A failure of either shows kCannotRunExcel (OK button,
// the program's title) and goes to the error log under object and procedure. Returns the
// path of the written file, empty when nothing was written.
QString showWorkbook(const Workbook& book, const QString& name, const QString& object, const QString& procedure);

// Shows kCannotRunExcel.
void showCannotRunExcel();

} // namespace core::xlsx

/*
 * Saves a finished workbook in the program's Excel folder under a time-stamped file name, then
 * asks a viewer to open it. When either step fails, the failure is logged and the operator is
 * told. The viewer is the desktop's default application unless setWorkbookViewer installs another;
 * the installed pointer is kept in a function-local static, and the program does not own it.
 */
#include "core/xlsx/ShowWorkbook.h"

#include "core/Clock.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/xlsx/XlsxWriter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace core::xlsx {

namespace {

class DesktopViewer : public WorkbookViewer {
public:
    // Without a GUI application there is no desktop to open the file on, so false comes before
    // openUrl is tried.
    bool open(const QString& path) override
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
            && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

WorkbookViewer*& installedViewer()
{
    static WorkbookViewer* v = nullptr;
    return v;
}

WorkbookViewer& viewer()
{
    static DesktopViewer desktop;
    // The installed viewer is used while it is set; nullptr falls back to the desktop viewer.
    return installedViewer() ? *installedViewer() : desktop;
}

// Characters other than letters, digits, blanks, "-" and "_" become "_", so "A/B" gives "A_B";
// Hangul counts as letters. The result is cut to 60 characters and trimmed again, and an empty
// result becomes "Workbook".
QString fileNamePart(const QString& name)
{
    QString part;
    for (const QChar c : name.trimmed()) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            part += c;
        else
            part += u'_';
    }
    part = part.left(60).trimmed();
    return part.isEmpty() ? QStringLiteral("Workbook") : part;
}

} // namespace

void setWorkbookViewer(WorkbookViewer* v) { installedViewer() = v; }

QString excelFolder()
{
    const QString folder = programPath(QStringLiteral("Excel"));
    // mkpath also succeeds when the folder already exists; the writable check rejects a folder
    // that exists but cannot take files.
    return QDir().mkpath(folder) && QFileInfo(folder).isWritable() ? folder : QString();
}

QString saveWorkbook(const Workbook& book, const QString& name, QString* error)
{
    const QString folder = excelFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(programPath(QStringLiteral("Excel")));
        return QString();
    }
    const QString stem = folder + u'/' + fileNamePart(name) + u'_'
                       + now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = stem + QStringLiteral(".xlsx");
    // Two saves within one second would share a stem, so "_2", "_3" and so on are tried until the
    // name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("_%1.xlsx").arg(n);
    QString why;
    if (!writeXlsx(book, path, &why)) {
        if (error)
            *error = why;
        return QString();
    }
    // writeXlsx may fill why even when it succeeds; it is passed on so that showWorkbook can log
    // it.
    if (error)
        *error = why;
    return path;
}

void showCannotRunExcel()
{
    prompt().ask({PromptIcon::None, PromptButtons::Ok, kCannotRunExcel, QCoreApplication::applicationName(),
                  PromptAnswer::Ok});
}

QString showWorkbook(const Workbook& book, const QString& name, const QString& object, const QString& procedure)
{
    QString error;
    const QString path = saveWorkbook(book, name, &error);
    if (path.isEmpty()) {
        WriteErrLog(object, procedure, kUnnumberedError, error);
        showCannotRunExcel();
        return QString();
    }
    if (!error.isEmpty())
        WriteErrLog(object, procedure, kUnnumberedError, error);
    // A failed open still returns the path, since the file was written and stays in the Excel
    // folder.
    if (!viewer().open(path)) {
        WriteErrLog(object, procedure, kUnnumberedError, QStringLiteral("no application opens %1").arg(path));
        showCannotRunExcel();
    }
    return path;
}

} // namespace core::xlsx

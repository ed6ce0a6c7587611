#pragma once
// What the main window shows and decides, without widgets: its caption, its fixed size by
// edition, the exit question, the edition's notice, the status-bar clock, and the clean-up of
// the work log at exit.
#include "ui/Widgets.h"

#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>

namespace shell {

// The caption rule: company name, database and office mode, program version.
QString captionFor(const QString& dbKind, const QString& officeMode, const QString& companyName);
// The caption from the program-wide values as they stand.
QString currentCaption();
// The caption of the head office while nobody is logged in (no branch, so no company name).
QString headOfficeLoggedOutCaption();

using ui::twipsToPixels;
// The main window's fixed outer size by edition, in twips.
QSize editionSizeTwips(const QString& edition);
QSize editionSizePixels(const QString& edition);

inline const QString kExitTitle = QStringLiteral("프로그램 종료");
QString exitQuestion(const QString& edition);

// The one-line notice of the edition shown beside the menu bar.
QString editionNotice(const QString& edition);

// Status-bar panel 5: "yyyy-MM-dd HH:mm:ss".
QString statusClockText(const QDateTime& when);

// Work-log rows dated before this day are deleted at exit: six calendar months before today.
QDate workLogCutoff(const QDate& today);
// Deletes the work-log rows before the cut-off on the main connection; does nothing when the
// connection is not open (after a head-office logout). Returns false when the delete failed.
bool deleteOldWorkLog();

} // namespace shell

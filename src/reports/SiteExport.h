#pragma once
// The export button of the attendance report window: the export of the site the program is set up
// for. For each site code it builds the export's query from the window's period, department and
// person (every value bound; no population condition, so retired and blocked users are exported
// too), names the file, makes the folders it needs, and calls the site's export through the
// writer table (core/ReportWriters.h). The exports themselves report their results.
//
// The site programs of Windows are not started here: before the ERP transfer a work-log line
// stands for the restart program, and the upload sites, after their work-log line, are told that
// the upload program cannot be run.
#include "core/ReportWriters.h"

#include <QString>

namespace reports {

inline const QString kUploadTitle = QStringLiteral("Upload");
inline const QString kUploadUnavailable = QStringLiteral("업로드 프로그램을 실행할 수 없습니다.");

// Runs the export of gSiteCode with the window of the call; returns the export called (its name
// in the writer table), or nothing when the site has none.
QString SiteExport(const core::ReportCall& call, const core::ReportWriters& writers = core::reportWriters());

} // namespace reports

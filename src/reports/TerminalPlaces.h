#pragma once
// The place (설치장소) of each terminal code, looked up once per report: the terminal register
// does not change while a report is written. A code without a terminal, and a Null code, have
// the place "". A lookup that fails is logged under the report's object and procedure and reads
// as no place.
#include "reports/ListRules.h"

#include <QHash>
#include <QString>

namespace reports {

class TerminalPlaces {
public:
    TerminalPlaces(const QString& object, const QString& procedure);

    // Field 2 of the terminal record, as stored.
    QString operator()(const Field& terminal);

private:
    QString object_;
    QString procedure_;
    QHash<QString, QString> places_;
};

} // namespace reports

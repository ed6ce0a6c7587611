#pragma once
// The name of a day off: a card's personal holiday (개인휴일코드) or everybody's company holiday
// (전체휴일코드). A name is the holiday row's 휴일내역 without the blanks around it, so a row
// with a blank name names nothing; no row, or a lookup that fails (written to the error log),
// gives the empty text. Of two personal rows of one card's day (an older database may hold
// them) the one stored first names the day, in the local file and on the server alike.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace attendance {

class HolidayNames {
public:
    explicit HolidayNames(const QSqlDatabase& db, const QString& owner = QStringLiteral("frm근태관리"));

    // Reads the holidays of the days from first to last once; later lookups of those days
    // answer from them, other days ask the tables.
    bool preload(const QString& first, const QString& last);

    QString GetPersonalHolidayName(const QString& card, const QString& day);
    QString GetCompanyHolidayName(const QString& day);

private:
    QString firstName(QSqlQuery& q, const char* procedure, const QString& sql, const QVariantList& values);
    bool covers(const QString& day) const { return preloaded_ && first_ <= day && day <= last_; }

    QSqlDatabase db_;
    QString owner_;
    QSqlQuery personal_, company_;
    bool preloaded_ = false;
    QString first_, last_;
    QHash<QString, QString> personalNames_; // card + '\x1f' + day
    QHash<QString, QString> companyNames_;  // day
};

} // namespace attendance

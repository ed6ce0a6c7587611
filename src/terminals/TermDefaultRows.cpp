/*
 * Makes sure a terminal has exactly one row in each of 단말기환경, 단말기일정 and 단말기검사. Each routine first
 * counts the code's rows. A single row is kept. More than one are all deleted, and then, as when
 * there were none, a new row is inserted. A new settings row is filled with factory values; the
 * other two tables get the code alone. A failed count or statement returns false at once, and
 * addAll stops at the first false.
 */
#include "terminals/TermDefaultRows.h"

#include "core/Text.h"
#include "core/db/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace terminals {

namespace {

// A run of n '0' characters, used for the zero-filled text columns.
QString zeros(int n) { return QString(n, QLatin1Char('0')); }

} // namespace

QString menuNameFields(const QStringList& names)
{
    QString out;
    for (const QString& name : names)
        out += core::MidAnsi(name + QString(10, QLatin1Char(' ')), 1, 10);
    return out;
}

QString longMenuNames()
{
    // Built once on first use; ten names of 10 bytes each give a 100-byte field.
    static const QString names = menuNameFields({QStringLiteral("출입통제"), QStringLiteral("출근모드"), QStringLiteral("퇴근모드"),
                                            QStringLiteral("외출모드"), QStringLiteral("외출복귀"), QStringLiteral("기타모드"),
                                            QStringLiteral("확장"), QStringLiteral("확장"), QStringLiteral("확장"),
                                            QStringLiteral("카드등록")});
    return names;
}

QString shortMenuNames()
{
    static const QString names = menuNameFields({QStringLiteral("출입"), QStringLiteral("출근"), QStringLiteral("퇴근"),
                                            QStringLiteral("외출"), QStringLiteral("귀사"), QStringLiteral("모드5"),
                                            QStringLiteral("모드6"), QStringLiteral("모드7"), QStringLiteral("모드8"),
                                            QStringLiteral("모드9")});
    return names;
}

TermDefaultRows::TermDefaultRows(QSqlDatabase db) : db_(std::move(db)) {}

int TermDefaultRows::rowsOf(const QString& table, const QString& code, QString* error) const
{
    // The table name is one of this file's own constants, never an input.
    QSqlQuery q(db_);
    // The count runs with the code bound. A failed query gives -1, and a query with no result row
    // reads as 0.
    if (!core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 단말기코드 = ?").arg(table), {code}, error))
        return -1;
    return q.next() ? q.value(0).toInt() : 0;
}

bool TermDefaultRows::TermCfgDefaultAdd(const QString& code, const TermCfgDefaults& d, QString* error)
{
    const QString table = QStringLiteral("단말기환경");
    const int n = rowsOf(table, code, error);
    if (n < 0)
        return false;
    // Duplicates are all deleted rather than trimmed to one, so the row that follows always has
    // the factory values.
    if (n > 1 && !core::db::exec(db_, QStringLiteral("DELETE FROM 단말기환경 WHERE 단말기코드 = ?"), {code}, error))
        return false;
    // Reached with 0 rows, or after duplicates were deleted; a single existing row skips the
    // insert entirely.
    if (n != 1) {
        QString columns = QStringLiteral(
            "단말기코드, 관리자1, 관리자2, 메뉴이름, 신호처리시간, 회사명, 메뉴조건, 메뉴수동조작, 카드사용자, 접점1확장, "
            "접점2확장, 준비중문구, 메모리, 시간, 키패드, LAN, 화면, 소리, 지문, 광고");
        QVariantList values{code,
                            QStringLiteral("FFFFFFFF"),
                            QStringLiteral("FFFFFFFF"),
                            d.byteFamily ? shortMenuNames() : longMenuNames(),
                            d.serial ? 0 : 2,
                            d.companyName,
                            zeros(100),
                            0,
                            QStringLiteral("000000"),
                            QStringLiteral("0000"),
                            QStringLiteral("0000"),
                            QStringLiteral("<준비중>"),
                            QStringLiteral("00640000"),
                            QStringLiteral("1E000000"),
                            QStringLiteral("0000"),
                            zeros(48),
                            QStringLiteral("0000000001000000"),
                            QStringLiteral("00000000"),
                            QStringLiteral("00000000"),
                            zeros(16)};
        // The byte-family terminals use the whole reserve block, zero-filled.
        if (d.byteFamily && d.fillLastReserve) {
            columns += QStringLiteral(", Last예약");
            // Last예약 is appended only when both flags are set; otherwise the column keeps its
            // default.
            values.append(zeros(232));
        }
        // One mark per value: 20 without Last예약, 21 with it.
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        if (!core::db::exec(db_, QStringLiteral("INSERT INTO 단말기환경 (%1) VALUES (%2)").arg(columns, marks), values, error))
            return false;
    }
    // 기기번호 is written on every call, so a kept row also takes the new device number.
    return core::db::exec(db_, QStringLiteral("UPDATE 단말기환경 SET 기기번호 = ? WHERE 단말기코드 = ?"), {d.deviceNo, code},
                          error);
}

bool TermDefaultRows::onlyCodeRow(const QString& table, const QString& code, QString* error)
{
    const int n = rowsOf(table, code, error);
    if (n < 0)
        return false;
    // Exactly one row: nothing is written, not even the code.
    if (n == 1)
        return true;
    if (n > 1 && !core::db::exec(db_, QStringLiteral("DELETE FROM %1 WHERE 단말기코드 = ?").arg(table), {code}, error))
        return false;
    // Reached after zero rows or after deleting duplicates; the new row carries only the code.
    return core::db::exec(db_, QStringLiteral("INSERT INTO %1 (단말기코드) VALUES (?)").arg(table), {code}, error);
}

bool TermDefaultRows::TermScheduleDefaultAdd(const QString& code, QString* error)
{
    return onlyCodeRow(QStringLiteral("단말기일정"), code, error);
}

bool TermDefaultRows::TermCheckDefaultAdd(const QString& code, QString* error)
{
    return onlyCodeRow(QStringLiteral("단말기검사"), code, error);
}

bool TermDefaultRows::addAll(const QString& code, const TermCfgDefaults& defaults, QString* error)
{
    // Short-circuit evaluation: once one step returns false, the later tables are not touched.
    return TermCfgDefaultAdd(code, defaults, error) && TermScheduleDefaultAdd(code, error)
        && TermCheckDefaultAdd(code, error);
}

} // namespace terminals

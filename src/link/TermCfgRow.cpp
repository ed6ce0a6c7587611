/*
 * Reads one terminal's 단말기환경 row into the optional text columns of a TerminalSettingsRow and
 * reports whether exactly one row matched. Each value is converted into the form the block builder
 * parses: numbers as plain decimal text, texts as CP949 bytes, Null as no value.
 */
#include "link/TermCfgRow.h"

#include "core/Cp949.h"
#include "core/Database.h"
#include "core/db/Sql.h"
#include "link/LinkErrors.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace links {

namespace {

// A column's value as the block builder reads it: a number as its decimal text without an
// exponent, a text as its CP949 bytes, Null as nothing.
proto::ColumnValue columnValue(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 'f' with the shortest exact precision avoids an exponent and trailing zeros: 1.5 gives
        // "1.5", 1e6 gives "1000000".
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest).toStdString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong()).toStdString();
    default: break;
    }
    // Every other type, text included, goes through its string form to CP949 bytes.
    return core::toAnsi(v.toString()).toStdString();
}

} // namespace

TermCfgRowRead ReadTermCfgRow(const QString& termCode)
{
    TermCfgRowRead out;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    const bool ok = core::db::exec(q, QStringLiteral(
                        "Select 카드읽기, 관리자1, 관리자2, 회사코드, 기기번호, 현설정모드, 메뉴이름, 메뉴시각, 메뉴사용, "
                        "출입신호, 카드읽기방식, 카드읽기속도, 접점1방식, 접점1시간, 접점2방식, 접점2시간, 방범키패드, "
                        "키패드번호, 신호처리시간, 예약1 From 단말기환경 Where 단말기코드 = ? Order By 단말기코드"),
                                   {termCode});
    // On failure the row stays empty, and the error number and text come from the query's last
    // error.
    if (!ok) {
        out.result = TermCfgRowRead::Result::Failed;
        out.errorNumber = errorNumber(q.lastError());
        out.error = q.lastError().text();
        return out;
    }
    // No row: the default result NoneOrMany with an empty row.
    if (!q.next())
        return out;
    proto::TerminalSettingsRow& r = out.row;
    // The order must follow the Select list, because query column i fills columns[i].
    proto::ColumnValue* columns[] = {&r.카드읽기,   &r.관리자1,     &r.관리자2,     &r.회사코드,     &r.기기번호,
                                     &r.현설정모드, &r.메뉴이름,    &r.메뉴시각,    &r.메뉴사용,     &r.출입신호,
                                     &r.카드읽기방식, &r.카드읽기속도, &r.접점1방식, &r.접점1시간,    &r.접점2방식,
                                     &r.접점2시간,  &r.방범키패드,  &r.키패드번호,  &r.신호처리시간, &r.예약1};
    for (int i = 0; i < int(std::size(columns)); ++i)
        *columns[i] = columnValue(q.value(i));
    // A second row for the same code makes the read ambiguous; the row is cleared so no caller
    // builds from the first of several.
    out.result = q.next() ? TermCfgRowRead::Result::NoneOrMany : TermCfgRowRead::Result::One;
    if (out.result != TermCfgRowRead::Result::One)
        out.row = {};
    return out;
}

} // namespace links

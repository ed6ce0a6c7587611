#include "core/ExcelListExport.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "core/xlsx/ShowWorkbook.h"
#include "core/xlsx/Workbook.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace core {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("mFunc");
const QString kProcedure = QStringLiteral("ExcelListExport");

// The list has columns A to Z only.
constexpr int kLastListColumn = 26;

// A whole number, stored as a number or as its digits.
std::optional<qint64> codeOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || d != double(qint64(d)))
        return std::nullopt;
    return qint64(d);
}

// A core lookup asked once per code and list: a long user list names the same few
// departments and positions over and over, and a query per cell would more than double the
// time the list takes. A failed lookup is logged once and gives "".
class CachedLookup {
public:
    using Lookup = QString (*)(const QString&, bool*);
    CachedLookup(Lookup lookup, const char* name) : lookup_(lookup), name_(QString::fromLatin1(name)) {}

    QString operator()(const QVariant& code)
    {
        const QString key = code.toString();
        const auto it = names_.constFind(key);
        if (it != names_.constEnd())
            return it.value();
        bool ok = true;
        const QString name = lookup_(key, &ok);
        if (!ok)
            WriteErrLog(kObject, kProcedure, kUnnumberedError, QStringLiteral("%1(%2) failed").arg(name_, key));
        names_.insert(key, name);
        return name;
    }

private:
    Lookup lookup_;
    QString name_;
    QHash<QString, QString> names_;
};

// The cell values that the four titles give in place of the stored codes.
class TitleRules {
public:
    explicit TitleRules(const QString& title) : title_(title) {}

    // The value of list column k, and the text of the row's extra column where the rule gives
    // one.
    QVariant value(int k, const QSqlQuery& q, const QVariant& v, std::optional<QString>& extra)
    {
        if (title_ == QStringLiteral("사용자코드관리") && k == 2) {
            switch (codeOf(v).value_or(-1)) {
            case 0: return QStringLiteral("관리자");
            case 1: return QStringLiteral("사용자1");
            case 2: return QStringLiteral("사용자2");
            default: return v;
            }
        }
        if (title_ == QStringLiteral("단말기관리") && k == 2) {
            switch (codeOf(v).value_or(-1)) {
            case 0: return QStringLiteral("TRM-2700S");
            case 1: return QStringLiteral("TRM-2700E");
            case 2: return QStringLiteral("TRM-2700F");
            case 3: return G().gEditionName == QStringLiteral("QELM") ? QStringLiteral("Q800") : QStringLiteral("VORAN KX1");
            default: return v;
            }
        }
        if (title_ == QStringLiteral("단말기관리") && k == 3) {
            // The serial port, IP address and IP port are the query's columns 4, 5 and 6.
            switch (codeOf(v).value_or(-1)) {
            case 0:
                extra = QStringLiteral("COM Port : ") + q.value(4).toString();
                return QStringLiteral("RS-232C");
            case 1:
            case 2:
                extra = q.value(5).toString().trimmed() + QStringLiteral(" (") + q.value(6).toString().trimmed()
                      + QLatin1Char(')');
                return codeOf(v) == 1 ? QStringLiteral("Client") : QStringLiteral("Server");
            default: return v;
            }
        }
        if (title_ == QStringLiteral("사용자관리") && k == 2)
            return v.toString() + QStringLiteral(" [") + departments_(v) + QLatin1Char(']');
        if (title_ == QStringLiteral("사용자관리") && k == 3)
            return v.toString() + QStringLiteral(" [") + positions_(v) + QLatin1Char(']');
        if (title_ == QStringLiteral("근무편성관리") && k == 0)
            return v.toString() + QStringLiteral(" (") + MidAnsi(users_(v) + QString(20, QLatin1Char(' ')), 1, 20)
                 + QLatin1Char(')');
        return v;
    }

private:
    QString title_;
    CachedLookup departments_{GetDeptName, "GetDeptName"};
    CachedLookup positions_{GetDutyName, "GetDutyName"};
    CachedLookup users_{GetCardUserName, "GetCardUserName"};
};

struct ColumnFormat {
    HAlign alignment = HAlign::Left;
    QString numberFormat;
};

ColumnFormat columnFormat(const QString& field)
{
    ColumnFormat f;
    if (field.startsWith(QLatin1Char('C')))
        f.alignment = HAlign::Center;
    else if (field.startsWith(QLatin1Char('R')))
        f.alignment = HAlign::Right;
    f.numberFormat = field.mid(1).trimmed();
    return f;
}

} // namespace

QString ExcelListExport(const ListQuery& query, int columnCount, const QString& captions, const QString& widths,
                        const QString& formats, const QString& orientation, int zoom, int extraColumn,
                        const QString& fields)
{
    // Without a place to put the workbook there is nothing to do.
    ListSheet frame(kObject, kProcedure);
    if (!frame.start())
        return QString();

    // A long list is read a row at a time where the store lets other statements run meanwhile:
    // the lookups of the title rules, and whatever the program's timers run while the list is
    // written. Elsewhere the whole result comes at once.
    const bool opened = frame.open(query);
    QSqlQuery& q = frame.records();
    const int queryColumnCount = opened ? q.record().count() : 0;

    Sheet& sheet = frame.sheet();
    const int c = std::min(columnCount, kLastListColumn);
    const int lastColumn = std::min(columnCount + (extraColumn == 1 ? 1 : 0), kLastListColumn);

    // Caption row and column widths; the extra column's caption and width follow the others'.
    writeCaptionRow(sheet, captions, widths, lastColumn);

    // Records, in the query's order, from row 2.
    std::vector<ColumnFormat> columnFormats;
    std::vector<int> queryColumns;
    for (int k = 0; k < c; ++k) {
        columnFormats.push_back(columnFormat(GetField(formats, k + 1)));
        bool ok = false;
        const int n = GetField(fields, k + 1).trimmed().toInt(&ok);
        queryColumns.push_back(ok ? n : -1);
    }
    const QString title = GetField(captions, 1);
    TitleRules rules(title);
    int records = 0;
    WindowEvents events;
    while (opened && q.next()) {
        // The window stays responsive while a long list is written.
        events.letRun();
        if (records == kMaxRows - 1) {
            WriteErrLog(kObject, kProcedure, kUnnumberedError,
                        QStringLiteral("%1: the sheet is full after %2 records").arg(title).arg(records));
            break;
        }
        const int row = records + 2;
        std::optional<QString> extra;
        for (int k = 0; k < c; ++k) {
            Range cell = sheet.cell(row, k + 1);
            cell.setHorizontalAlignment(columnFormats[size_t(k)].alignment);
            if (!columnFormats[size_t(k)].numberFormat.isEmpty())
                cell.setNumberFormat(columnFormats[size_t(k)].numberFormat);
            const int n = queryColumns[size_t(k)];
            if (n < 0 || n >= queryColumnCount)
                continue;
            cell.setValue(rules.value(k, q, q.value(n), extra));
        }
        if (extra && columnCount < kLastListColumn)
            sheet.cell(row, columnCount + 1).setValue(*extra);
        ++records;
    }
    if (q.lastError().isValid() && opened)
        WriteErrLog(kObject, kProcedure, kUnnumberedError, q.lastError().text());

    // The data rows' frame; an empty list keeps its caption row as it is.
    if (records > 0 && lastColumn >= 1)
        setDataBlockStyle(sheet.range(2, 1, records + 1, lastColumn));
    setListPage(sheet, title);
    PageSetup& page = sheet.pageSetup();
    page.orientation = orientation == QStringLiteral("세로") ? Orientation::Portrait : Orientation::Landscape;
    page.setScale(zoom);

    return frame.show(title);
}

} // namespace core

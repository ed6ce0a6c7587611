#pragma once
// The Excel button of the code and register windows: the window's list query is run once
// more and its rows are written into a new workbook with a caption row, column widths,
// alignments and number formats, a frame, the list's title in the page header, page numbers,
// print time and company name in the footer, and the window's orientation and print scale.
// The workbook is then shown to the operator (xlsx/ShowWorkbook.h).
#include <QString>
#include <QVariantList>

namespace core {

// A window's list query: SQL text with "?" placeholders and the values bound to them, run on
// the main connection.
struct ListQuery {
    QString sql;
    QVariantList values;
};

// columnCount: list columns (1 .. 26, with the extra column).
// captions: "title||caption 1||...||caption c||caption of the extra column".
// widths: "w1||...||wc||extra width" (characters; each is written times 0.8).
// formats: one field per column: first character the alignment ("C" centre, "R" right,
//   anything else left), the rest, trimmed, a number format ("@" text, "###,##0") or nothing.
// orientation: "세로" portrait, any other text landscape. zoom: print scale in percent.
// extraColumn: 1 adds an empty column after the last one (the terminal list fills it).
// fields: "n1||...||nc": the query column (from 0) of each list column.
//
// Four titles turn codes into words: "사용자코드관리" (operator grade), "단말기관리" (terminal
// kind and link, with the port or address in the extra column), "사용자관리" (department and
// position names), "근무편성관리" (the card's user name).
//
// Returns the path of the workbook written, empty when none was. When the workbook cannot be
// written or opened the operator sees "엑셀을 실행할 수 없습니다.". A list longer than a sheet
// (1,048,575 records) ends with the sheet's last row.
QString ExcelListExport(const ListQuery& query, int columnCount, const QString& captions, const QString& widths,
                        const QString& formats, const QString& orientation, int zoom, int extraColumn,
                        const QString& fields);

} // namespace core

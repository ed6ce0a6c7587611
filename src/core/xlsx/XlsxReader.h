#pragma once
// Reads an .xlsx file into the workbook model: sheets in order with their names, cell values
// (shared and inline texts, numbers, booleans; a formula gives its stored result), the cells'
// formats, merges, column widths, row heights and the page setup (orientation, scale, margins,
// centring, header and footer sections, repeated rows and columns, print area, page breaks).
// What the model does not hold (formulas themselves, pictures, comments) is left out.
#include "core/xlsx/Workbook.h"

#include <optional>

namespace core::xlsx {

std::optional<Workbook> readXlsx(const QString& path, QString* error = nullptr);

// The three sections of a header or footer text in the file's form ("&L..&C..&R.."); text
// before any section code belongs to the centre. "&&" stays as it is.
struct HeaderSections {
    QString left, center, right;
};
HeaderSections splitHeaderSections(const QString& text);

} // namespace core::xlsx

#include "core/xlsx/PersonSheets.h"

namespace core::xlsx {

PersonSheets::PersonSheets(Workbook& book) : book_(book), defaults_(book.sheetCount()) {}

bool PersonSheets::isNewPerson(const QString& key) const { return current_ == nullptr || key != key_; }

Sheet& PersonSheets::begin(const QString& key)
{
    ++persons_;
    // The N-th person takes "Sheet1", the first sheet, and makes it active: every later person's
    // new sheet goes in front of the one before it.
    Sheet& sheet = persons_ <= defaults_ ? book_.sheet(defaults_ + 1 - persons_) : book_.addSheet();
    sheet.setName(key);
    book_.activate(sheet);
    current_ = &sheet;
    key_ = key;
    return sheet;
}

} // namespace core::xlsx

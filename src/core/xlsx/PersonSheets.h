#pragma once
// One sheet per person: the workbooks that give each person's rows a sheet of their own (the
// per-person attendance and meal workbooks) take the sheets of a new workbook of N sheets
// ("Sheet1" .. "SheetN", the first active) and add more as they need them:
//
//   - the first N persons take the default sheets from the last to the first ("SheetN" for the
//     first person, "Sheet1" for the N-th);
//   - every further person gets a new sheet in front of the active one;
//   - each person's sheet is named after the person's key and made active while it is written.
//
// So the tabs run from the last person on the left to the first person on the right, default
// sheets left over stay in front under their default names, and the last person's sheet is
// active at the end. A workbook without persons keeps its default sheets untouched.
//
// The spreadsheet refuses some names (":" "\" "/" "?" "*" "[" "]", more than 31 characters, the
// name of another sheet); Sheet::setName makes every key a valid name of its own. A person's
// rows go to the sheet object made for that person, never to a sheet looked up by its name, so
// two keys that come out as one name, or a refused name, never put a person's rows on another
// person's sheet.
//
//   ListSheet frame(object, procedure, 3);
//   PersonSheets persons(frame.book());
//   while (frame.next()) {
//       if (persons.isNewPerson(key)) { finish(persons); Sheet& s = persons.begin(key); ... }
//       ... write the row on *persons.current() ...
//   }
//   finish(persons);
#include "core/xlsx/Workbook.h"

#include <QString>

namespace core::xlsx {

class PersonSheets {
public:
    // The workbook as it was made; its sheet count now is N.
    explicit PersonSheets(Workbook& book);

    // Whether a row of this key begins a new person: the first row always does (whatever its
    // key, an empty one included), every later row whose key differs from the current person's.
    bool isNewPerson(const QString& key) const;

    // Begins the next person: takes the person's sheet by the scheme above, names it after the
    // key (as Sheet::setName makes it valid and unique; an empty key leaves the default name),
    // makes it active and returns it.
    Sheet& begin(const QString& key);

    // The number of persons begun.
    int persons() const { return persons_; }
    // The current person's sheet (nullptr before the first person) and key.
    Sheet* current() const { return current_; }
    const QString& key() const { return key_; }

private:
    Workbook& book_;
    int defaults_;
    int persons_ = 0;
    Sheet* current_ = nullptr;
    QString key_;
};

} // namespace core::xlsx

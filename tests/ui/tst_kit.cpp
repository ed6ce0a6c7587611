// The window kit: date and time boxes, the list grid and its sort and column widths, the button
// array with its rights check, and the list-editor window base with its owner names, its Tab
// order and the focus after "신규".
#include "core/Rights.h"
#include "core/State.h"
#include "fixtures/FieldChecks.h"
#include "fixtures/GridChecks.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TabWalk.h"
#include "fixtures/TestHome.h"
#include "link/FrameRouter.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/FieldWidth.h"
#include "ui/InputLength.h"
#include "ui/ListEditorWindow.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using ui::ButtonArray;
using ui::ListGrid;

namespace {

// The window's own refusal text for administrator actions; buttonRights and requireRight expect it
// shown word for word in place of the standard text.
const QString kAdminRefusal = QStringLiteral("단말기관리 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.");

// A list-editor window that records what the base hands it.
class Editor : public ui::ListEditorWindow {
public:
    // Column widths are in twips, as columnsShowTheirCaptionAndValues shows by comparing 6000 with
    // twipsToPixels(6000); the buttons skip index 1, which editorWindowBase expects indexes() to
    // reflect.
    Editor()
    {
        list()->setColumns({{QStringLiteral("코드"), 1000}, {QStringLiteral("이름"), 2000, Qt::AlignLeft}});
        for (int i : {0, 2, 3, 4, 5})
            buttons()->add(i, QStringLiteral("버튼%1").arg(i));
    }
    // ran holds each button index the base passed on after its rights check; rows holds each row
    // the base asked to show, -1 for none.
    QList<int> ran;
    QList<int> rows;
    using ui::ListEditorWindow::showCurrentRow;

protected:
    void runButton(int index) override { ran.append(index); }
    void rowToFields(int row) override { rows.append(row); }
};

// A list-editor window whose four fields were made bottom-up and right to left: "card" and
// "name" in the first row, "phone" and "remark" in the second. "신규" puts the focus where
// focusOnNew names, or nowhere.
class FieldsEditor : public ui::ListEditorWindow {
public:
    // Field i goes to grid row 1 - i / 2 and column 1 - i % 2, so remark (i = 0) lands at row 1,
    // column 1 and card (i = 3) at row 0, column 0: creation order runs opposite to screen order.
    FieldsEditor()
    {
        buttons()->add(New, QStringLiteral("신규"));
        buttons()->add(Close, QStringLiteral("종료"));
        auto* grid = new QGridLayout;
        const char* const names[] = {"remark", "phone", "name", "card"};
        for (int i = 0; i < 4; ++i) {
            auto* field = new ui::SelectAllLineEdit(this);
            field->setObjectName(QString::fromLatin1(names[i]));
            grid->addWidget(field, 1 - i / 2, 1 - i % 2);
        }
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addWidget(list());
        layout->addLayout(buttons()->row({New}, {Close}));
    }
    // Looks the field up by object name; a name that isn't one of the four gives null.
    QLineEdit* field(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QString focusOnNew;

protected:
    void runButton(int index) override
    {
        // Only "신규" moves the focus, and only when focusOnNew names a field; otherwise the base's
        // own choice after the button stands.
        if (index == New && !focusOnNew.isEmpty())
            field(focusOnNew.toLatin1().constData())->setFocus();
    }
};

// Grid rows of one column of values plus the row's first place ("0", "1", ...) as its mark.
QList<QStringList> markedRows(const QStringList& values)
{
    // Column 1 keeps each row's first place, so checks can follow the row after a sort moves it.
    QList<QStringList> rows;
    for (int i = 0; i < values.size(); ++i)
        rows.append({values[i], QString::number(i)});
    return rows;
}

// Reads column 1 top to bottom, giving the original places in the current order.
QStringList marks(const ListGrid& grid)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out.append(grid.cell(r, 1));
    return out;
}

} // namespace

class TstKit : public QObject {
    Q_OBJECT
private slots:
    // --- Date and time boxes ---------------------------------------------------------------------

    void boxValues_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("value");
        QTest::newRow("date") << true << "2024-01-05" << "2024-01-05";
        QTest::newRow("date with blanks") << true << " 2024-01-05 " << "2024-01-05";
        QTest::newRow("leap day") << true << "2024-02-29" << "2024-02-29";
        // Anything that is not a real date in yyyy-MM-dd form, or is blank, turns into the single
        // space that means no value.
        QTest::newRow("impossible date") << true << "2023-02-29" << " ";
        QTest::newRow("month 13") << true << "2024-13-01" << " ";
        QTest::newRow("other form") << true << "05.01.2024" << " ";
        QTest::newRow("blank date") << true << " " << " ";
        QTest::newRow("empty date") << true << "" << " ";
        QTest::newRow("time") << false << "08:30:00" << "08:30:00";
        QTest::newRow("midnight") << false << "00:00:00" << "00:00:00";
        QTest::newRow("hour 24") << false << "24:00:00" << " ";
        // Hours and minutes alone are accepted with seconds 00; a one-digit hour is not.
        QTest::newRow("hours and minutes") << false << "08:30" << "08:30:00";
        QTest::newRow("one-digit hour") << false << "8:30:00" << " ";
        QTest::newRow("blank time") << false << " " << " ";
    }
    void boxValues()
    {
        QFETCH(bool, date);
        QFETCH(QString, given);
        QFETCH(QString, value);
        ui::DateBox dateBox;
        ui::TimeBox timeBox;
        // The cast gives both branches of the conditional the common type ValueBox&.
        ui::ValueBox& box = date ? static_cast<ui::ValueBox&>(dateBox) : timeBox;
        // A valid value goes in first, so a rejected one must be seen to clear it rather than
        // leave the old value in place.
        box.setValue(date ? "2000-01-01" : "12:00:00");
        box.setValue(given);
        QCOMPARE(box.value(), value);
        // hasValue and the date or time accessors agree with value(): false and invalid exactly
        // when value is " ".
        QCOMPARE(box.hasValue(), value != " ");
        if (date)
            QCOMPARE(dateBox.date().isValid(), value != " ");
        else
            QCOMPARE(timeBox.time().isValid(), value != " ");
    }

    void boxesTakeTypedDigits()
    {
        QWidget window;
        auto* dateBox = new ui::DateBox(&window);
        auto* timeBox = new ui::TimeBox(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        dateBox->setFocus();
        dateBox->selectAll();
        // Digits alone fill the box; the separators come from the box itself, giving 2024-01-05.
        QTest::keyClicks(dateBox, "20240105");
        QCOMPARE(dateBox->value(), QString("2024-01-05"));
        QCOMPARE(dateBox->date(), QDate(2024, 1, 5));
        dateBox->selectAll();
        // Deleting a fully selected entry leaves the box empty, which reads as " " and is no bad
        // entry.
        QTest::keyClick(dateBox, Qt::Key_Delete);
        QCOMPARE(dateBox->value(), QString(" "));
        QVERIFY(!dateBox->hasBadEntry()); // an emptied box is no entry

        timeBox->setTime(QTime(17, 5, 9));
        QCOMPARE(timeBox->value(), QString("17:05:09"));
        // An invalid QTime clears the box the same way.
        timeBox->setTime(QTime());
        QCOMPARE(timeBox->value(), QString(" "));
    }

    // An incomplete or impossible entry stays as typed; leaving the box (Tab, or a click on
    // another field) or pressing Enter gives its message, and the focus comes back to the box.
    void badEntriesAreKeptAndShown_data()
    {
        QTest::addColumn<int>("kind"); // 0 date, 1 time, 2 time of hours and minutes
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("leave"); // 0 Tab, 1 a click elsewhere, 2 Enter
        // typed holds the digits only and shown the text the box displays with its separators,
        // which the message must contain.
        QTest::newRow("impossible day, Tab") << 0 << "20260230" << "2026-02-30" << 0;
        QTest::newRow("month 13, click") << 0 << "20261345" << "2026-13-45" << 1;
        QTest::newRow("incomplete date, Enter") << 0 << "202602" << "2026-02-" << 2;
        QTest::newRow("hour 25, Tab") << 1 << "250000" << "25:00:00" << 0;
        QTest::newRow("seconds missing, click") << 1 << "0830" << "08:30:" << 1;
        QTest::newRow("minute 61, Enter") << 2 << "0861" << "08:61" << 2;
    }
    void badEntriesAreKeptAndShown()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, leave);
        // Collects each prompt the code asks for; the checks read it through asked, lastTitle and
        // lastText.
        fixtures::ScriptedPrompt prompt;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        ui::ValueBox* box = nullptr;
        if (kind == 0)
            box = new ui::DateBox;
        else
            box = new ui::TimeBox(kind == 2 ? ui::TimeBox::Shows::Minutes : ui::TimeBox::Shows::Seconds);
        auto* other = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(other);
        // A good value first, so the bad entry must be seen to replace it with " ".
        box->setValue(kind == 0 ? "2024-01-05" : "08:00:00");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // valueEdited must stay silent for the bad entry and fire only once it is put right.
        QSignalSpy edited(box, &ui::ValueBox::valueEdited);

        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        if (leave == 0)
            QTest::keyClick(box, Qt::Key_Tab);
        else if (leave == 1)
            QTest::mouseClick(other, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Return);
        // QTRY_COMPARE waits for the prompt, which may come only after queued events have run.
        QTRY_COMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), ui::kBadEntryTitle);
        QCOMPARE(prompt.asked.first().icon, core::PromptIcon::Critical);
        QVERIFY2(prompt.lastText().contains(shown), qPrintable(prompt.lastText()));
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->value(), QString(" "));
        QVERIFY(box->hasBadEntry());
        // The box takes the focus back after its message, whichever way it was left.
        QTRY_COMPARE(window.focusWidget(), box);
        QVERIFY(edited.isEmpty());
        // After 20 ms of events the count is still one, so the focus coming back to the box does
        // not raise the message again.
        QTest::qWait(20);
        QCOMPARE(prompt.asked.size(), 1); // said once

        // Put right, the entry is a value and leaving the box says nothing.
        box->selectAll();
        // Corrected digits per kind; in the hours-and-minutes box "0830" takes seconds 00, hence
        // 08:30:00 below.
        QTest::keyClicks(box, kind == 0 ? "20260228" : kind == 1 ? "083000" : "0830");
        QTest::keyClick(box, Qt::Key_Tab);
        QTRY_COMPARE(edited.size(), 1);
        // A good entry lets Tab move on to the other field.
        QCOMPARE(window.focusWidget(), other);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(box->value(), kind == 0 ? QString("2026-02-28") : QString("08:30:00"));
    }

    // No button acts while a box of its window holds a bad entry: the box speaks, once, and
    // takes the focus. A box the operator cannot see there (another tab) does not stop it.
    void buttonsWaitForGoodEntries()
    {
        // Grade 1 may run ordinary actions, as buttonRights shows, so only the bad entry can hold
        // the button back.
        fixtures::TestHome home;
        core::G().gOperatorGrade = "1";
        fixtures::ScriptedPrompt prompt;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new ui::DateBox;
        auto* tabs = new QTabWidget;
        // The second tab is never made current, so this box stays out of sight.
        auto* hidden = new ui::DateBox;
        tabs->addTab(new QWidget, "보임");
        tabs->addTab(hidden, "숨김");
        auto* buttons = new ButtonArray(QStringLiteral("SScmdButton"), &window);
        buttons->add(2, QStringLiteral("저장"));
        layout->addWidget(box);
        layout->addWidget(tabs);
        layout->addLayout(buttons->row({2}));
        QSignalSpy released(buttons, &ButtonArray::released);
        box->setValue("2024-01-05");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "20260230");
        // The click comes while the box still holds 2026-02-30 and the focus: one message, no
        // released signal, focus kept and the text as typed.
        QTest::mouseClick(buttons->button(2), Qt::LeftButton);
        QTest::qWait(20);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), ui::kBadEntryTitle);
        QVERIFY(released.isEmpty());
        QCOMPARE(window.focusWidget(), box);
        QCOMPARE(box->text(), QString("2026-02-30"));

        // Emptied, the box is no entry; a bad entry on a tab out of sight stops nothing.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // setText gives the hidden box a bad entry without typing or focus.
        hidden->setText("2026-02-30");
        QVERIFY(hidden->hasBadEntry());
        // The hidden box's bad entry does not hold the button back, and no second message comes.
        QTest::mouseClick(buttons->button(2), Qt::LeftButton);
        QCOMPARE(released.size(), 1);
        QCOMPARE(prompt.asked.size(), 1);
    }

    // A box of hours and minutes keeps the seconds it was given until the operator changes it.
    void minuteTimeBox()
    {
        QWidget window;
        auto* box = new ui::TimeBox(ui::TimeBox::Shows::Minutes, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The box shows hours and minutes but keeps the given seconds in value() and time().
        box->setValue("08:59:30");
        QCOMPARE(box->text(), QString("08:59"));
        QCOMPARE(box->value(), QString("08:59:30"));
        QCOMPARE(box->time(), QTime(8, 59, 30));
        box->setValue(" ");
        QCOMPARE(box->value(), QString(" "));
        box->setValue("00:00:00");
        // Midnight shows as 00:00, a value, not as empty.
        QCOMPARE(box->text(), QString("00:00"));

        box->setValue("08:59:30");
        box->setFocus();
        box->selectAll();
        // Typing other minutes drops the given seconds to 00.
        QTest::keyClicks(box, "0905");
        QCOMPARE(box->value(), QString("09:05:00"));
        box->selectAll();
        QTest::keyClicks(box, "0859");
        QCOMPARE(box->value(), QString("08:59:30")); // back to what it was given
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->value(), QString(" "));
    }

    // FollowStartDate: the end follows the start when the operator leaves a changed start box.
    void endFollowsAnEditedStart()
    {
        QWidget window;
        auto* start = new ui::DateBox(&window);
        auto* end = new ui::DateBox(&window);
        auto* other = new QLineEdit(&window);
        // The third argument maps a start value to the end value to set; here 2024-02-15 gives
        // 2024-03-14 and any other date gives itself.
        ui::followStartDate(start, end, [](const QString& s) { return s == "2024-02-15" ? QString("2024-03-14") : s; });
        start->setValue("2024-01-01");
        end->setValue("2024-01-31");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Leaving the start box unchanged moves nothing.
        start->setFocus();
        // Focus merely passing through an unchanged start leaves the end as it was.
        other->setFocus();
        QCOMPARE(end->value(), QString("2024-01-31"));

        start->setFocus();
        start->selectAll();
        QTest::keyClicks(start, "20240215");
        // The start changed, so leaving it sets the end to the mapped 2024-03-14.
        other->setFocus();
        QCOMPARE(end->value(), QString("2024-03-14"));

        // A change of the end box is its own.
        end->setFocus();
        end->selectAll();
        QTest::keyClicks(end, "20240401");
        // The start is entered and left again without a change, so the end keeps the 2024-04-01
        // typed into it.
        start->setFocus();
        other->setFocus();
        QCOMPARE(end->value(), QString("2024-04-01"));

        // A value written by code while the start box has the focus moves the end when it is left.
        start->setFocus();
        // The mapping gives 2024-05-02 back unchanged, so the end takes that same date when the
        // start is left.
        start->setValue("2024-05-02");
        other->setFocus();
        QCOMPARE(end->value(), QString("2024-05-02"));
    }

    // --- Input length in CP949 bytes -----------------------------------------------------------

    void ansiLengthLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("acceptable");
        QTest::addColumn<QString>("cut"); // what fixup leaves
        QTest::newRow("letters within") << "abc" << 3 << true << "abc";
        QTest::newRow("letters beyond") << "abcd" << 3 << false << "abc";
        // A Hangul syllable takes two bytes in CP949, a Latin letter one.
        QTest::newRow("a syllable is two bytes") << "가" << 2 << true << "가";
        QTest::newRow("syllable and letter beyond") << "가a" << 2 << false << "가";
        // "가나다" needs 6 bytes against 5; fixup drops whole syllables, leaving "가나" at 4 bytes
        // rather than half of "다".
        QTest::newRow("no half syllable") << "가나다" << 5 << false << "가나";
        // 1 + 2 + 1 + 2 = 6 bytes, exactly the limit.
        QTest::newRow("mixed within") << "A가B나" << 6 << true << "A가B나";
    }
    void ansiLengthLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, acceptable);
        QFETCH(QString, cut);
        // validate must call the text Acceptable only within the byte limit, and fixup then cuts
        // it to fit.
        ui::AnsiLengthValidator v(limit);
        QString input = text;
        // pos is only the cursor argument validate takes.
        int pos = 0;
        QCOMPARE(v.validate(input, pos) == QValidator::Acceptable, acceptable);
        v.fixup(input);
        QCOMPARE(input, cut);
    }

    // --- SortFilledRows --------------------------------------------------------------------------

    void sortFilledRows_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("expected"); // marks in their new order

        // Three filled rows followed by two blank ones.
        const QStringList trailing{"b", "a", "c", "", ""};
        // Ascending a, b, c are places 1, 0, 2; the trailing blanks keep places 3 and 4.
        QTest::newRow("ascending, trailing blanks stay last") << trailing << int(Qt::AscendingOrder) << 0 << 0
                                                              << QStringList{"1", "0", "2", "3", "4"};
        QTest::newRow("descending, trailing blanks stay last") << trailing << int(Qt::DescendingOrder) << 0 << 3
                                                               << QStringList{"2", "0", "1", "3", "4"};
        // The empty row between filled ones sorts with them and comes first, while the
        // single-space row at the end is a trailing blank and stays.
        QTest::newRow("a blank among filled rows sorts with them")
            << QStringList{"b", "", "a", " "} << int(Qt::AscendingOrder) << 0 << 2 << QStringList{"1", "2", "0", "3"};
        // 9, 10, 100 by value; compared as text, 10 would come before 9.
        QTest::newRow("numbers by value") << QStringList{"10", "9", "100", ""} << int(Qt::AscendingOrder) << 0 << 1
                                          << QStringList{"1", "0", "2", "3"};
        // Ignoring case, A (1) comes before a (2), keeping their first order, then b (0) before B
        // (3).
        QTest::newRow("letter case ignored, equal rows keep their order")
            << QStringList{"b", "A", "a", "B"} << int(Qt::AscendingOrder) << 0 << 3 << QStringList{"1", "2", "0", "3"};
        // The blank at place 2 is followed by a filled row, so it sorts with the names and comes
        // first.
        QTest::newRow("Korean names") << QStringList{"홍길동", "김철수", "", "이영희"} << int(Qt::AscendingOrder) << 0 << 0
                                      << QStringList{"2", "1", "3", "0"};
        // Four rows against a limit of four still sort only the filled rows, leaving place 3 last.
        QTest::newRow("at the row limit the filled rows sort")
            << QStringList{"b", "", "a", ""} << int(Qt::AscendingOrder) << 4 << 0 << QStringList{"1", "2", "0", "3"};
        // Four rows above a limit of three: the whole list sorts, both blanks (1, 3) first in
        // their order, then a and b.
        QTest::newRow("above the row limit the whole list sorts")
            << QStringList{"b", "", "a", ""} << int(Qt::AscendingOrder) << 3 << 0 << QStringList{"1", "3", "2", "0"};
        // With no filled row there is nothing to sort, whatever the order.
        QTest::newRow("all blank: nothing moves")
            << QStringList{"", " ", ""} << int(Qt::DescendingOrder) << 0 << 1 << QStringList{"0", "1", "2"};
    }
    void sortFilledRows()
    {
        QFETCH(QStringList, values);
        QFETCH(int, order);
        QFETCH(int, limit);
        QFETCH(int, selected);
        QFETCH(QStringList, expected);
        ListGrid grid;
        grid.setColumns({{"값"}, {"표시"}});
        grid.setRows(markedRows(values));
        // A limit of 0, as in most rows above, gives the filled-rows sort.
        grid.setSortRowLimit(limit);
        grid.setCurrentRow(selected);
        QSignalSpy changed(&grid, &ListGrid::currentRowChanged);

        // Sorts by column 0 in the given order; column 1 travels with its row.
        ui::SortFilledRows(&grid, 0, Qt::SortOrder(order));
        // In the first row, "b" selected at place 0 ends at row 1 of a, b, c, and the checks below
        // find it there by its mark.
        QCOMPARE(marks(grid), expected);
        // The selected record stays selected wherever it went; it is no change of the row.
        QCOMPARE(grid.cell(grid.currentRow(), 1), QString::number(selected));
        // Exactly one row is selected, and it is the current row.
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid.selectionModel()->selectedRows().first().row(), grid.currentRow());
        // Moving the selection along with its record does not count as a change of the current
        // row.
        QCOMPARE(changed.size(), 0);
    }

    void headerClicksSortAscendingThenDescending()
    {
        ListGrid grid;
        grid.setColumns({{"값"}, {"표시"}});
        grid.setRows(markedRows({"b", "a", "", "c", ""}));
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy sorted(&grid, &ListGrid::sorted);
        QHeaderView* header = grid.horizontalHeader();
        // A point just inside the first header section, halfway down.
        const QPoint onFirst(header->sectionPosition(0) + 5, header->height() / 2);
        // The first click sorts ascending: the inner empty row (place 2) first, then a, b, c, and
        // the trailing blank at place 4 last.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFirst);
        QCOMPARE(marks(grid), (QStringList{"2", "1", "0", "3", "4"}));
        // A second click on the same section reverses to descending: c, b, a, the inner empty row,
        // with the trailing blank still last.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFirst);
        QCOMPARE(marks(grid), (QStringList{"3", "0", "1", "2", "4"}));
        QCOMPARE(sorted.size(), 2);
        // The sorted signal's second argument carries the order.
        QCOMPARE(sorted.last().at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);

        grid.setHeaderSorting(false);
        // With header sorting off, a click neither sorts nor emits sorted.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFirst);
        QCOMPARE(sorted.size(), 2);
    }

    // --- List grid -------------------------------------------------------------------------------

    void gridHoldsManyQueryRowsWithoutWidgets()
    {
        // A named in-memory SQLite connection, so it can be removed by name at the end without
        // touching the default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kitgrid");
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(q.exec("Create Table 목록 (번호 Integer, 이름 Text, 메모 Text)"));
            // All 100000 inserts run as one batch inside one transaction.
            QVERIFY(db.transaction());
            QVERIFY(q.prepare("Insert Into 목록 (번호, 이름, 메모) Values (?, ?, ?)"));
            constexpr int rows = 100000;
            QVariantList numbers, names, notes;
            for (int i = 0; i < rows; ++i) {
                numbers << i;
                // Names count down from 사용자100000 at number 0 to 사용자000001 at number 99999,
                // zero-padded to six digits so text order is number order.
                names << QStringLiteral("사용자%1").arg(rows - i, 6, 10, QLatin1Char('0'));
                // Odd numbers get a memo, even ones Null.
                notes << (i % 2 ? QVariant(QStringLiteral("메모")) : QVariant());
            }
            q.addBindValue(numbers);
            q.addBindValue(names);
            q.addBindValue(notes);
            QVERIFY(q.execBatch());
            QVERIFY(db.commit());
        }
        {
            // Each column names its query field, so values are placed by name whatever the query's
            // order; the memo column's fourth member is true, and that column is expected hidden.
            ListGrid grid;
            // Columns bound by field name, in another order than the query's.
            grid.setColumns({{"이름", 2000, Qt::AlignLeft, false, "이름"},
                             {"번호", 1000, Qt::AlignHCenter, false, "번호"},
                             {"메모", 1000, Qt::AlignHCenter, true, "메모"}});
            // A limit far below 100000 rows, so a header sort takes the whole list.
            grid.setSortRowLimit(4096);
            grid.resize(600, 400);
            grid.show();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            QVERIFY(q.exec("Select 번호, 메모, 이름 From 목록 Order By 번호"));
            QVERIFY(grid.load(q));
            QCOMPARE(grid.rowCount(), 100000);
            QCOMPARE(grid.cell(0, 0), QString("사용자100000"));
            QCOMPARE(grid.cell(99999, 1), QString("99999"));
            // Number 0 is even, so its memo is Null, which the grid shows as empty.
            QCOMPARE(grid.cell(0, 2), QString()); // Null reads as empty
            QVERIFY(grid.isColumnHidden(2));
            // A model/view grid: no widget per row.
            QVERIFY(grid.findChildren<QWidget*>().size() < 40);
            // Cells are read-only unless their column asks to be edited.
            QVERIFY(!(grid.gridModel()->flags(grid.gridModel()->index(0, 0)) & Qt::ItemIsEditable));

            QSignalSpy changed(&grid, &ListGrid::currentRowChanged);
            // Moving to the last row emits currentRowChanged once, carrying its index.
            grid.setCurrentRow(99999);
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed.first().first().toInt(), 99999);
            // Above the row limit the header sorts the whole list.
            grid.sortByHeader(0, Qt::AscendingOrder);
            // Ascending by name puts number 99999 (사용자000001) first; it was the current row, so
            // the current row follows it to row 0.
            QCOMPARE(grid.cell(0, 0), QString("사용자000001"));
            QCOMPARE(grid.cell(99999, 0), QString("사용자100000"));
            QCOMPARE(grid.cell(grid.currentRow(), 1), QString("99999"));
            QCOMPARE(grid.currentRow(), 0);
        }
        // The handle is closed and dropped before removeDatabase, which expects no copy of the
        // connection still to be held.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("kitgrid");
    }

    void gridEditsOnlyColumnsThatAskForIt()
    {
        ListGrid grid;
        // The sixth member true makes the name column editable; the code column stays read-only.
        grid.setColumns({{"코드"}, {"이름", 1500, Qt::AlignLeft, false, QString(), true}});
        // A row longer than the columns keeps only as many cells as there are columns.
        grid.appendRow({"001", "사무직", "extra cell is dropped"});
        QCOMPARE(grid.gridModel()->row(0), (QStringList{"001", "사무직"}));
        QAbstractItemModel* m = grid.model();
        QVERIFY(!m->setData(m->index(0, 0), "999"));
        QVERIFY(m->setData(m->index(0, 1), "생산직"));
        QCOMPARE(grid.cell(0, 0), QString("001"));
        QCOMPARE(grid.cell(0, 1), QString("생산직"));
        // The column's left alignment is reported together with vertical centring.
        QCOMPARE(m->data(m->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void removingARowMakesTheNextCurrent_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("current"); // -1: none
        QTest::addColumn<QString>("mark"); // of the new current row
        // Removing row 1 of three makes the next row current, now at row 1 and marked "2".
        QTest::newRow("a middle row: the next takes its place") << 3 << 1 << 1 << "2";
        // Removing the last row makes the new last row current.
        QTest::newRow("the last row: the new last row") << 3 << 2 << 1 << "1";
        // Removing the only row leaves no current row, -1, and cell(-1, 1) reads empty.
        QTest::newRow("the only row: no row") << 1 << 0 << -1 << "";
    }
    void removingARowMakesTheNextCurrent()
    {
        QFETCH(int, rows);
        QFETCH(int, removed);
        QFETCH(int, current);
        QFETCH(QString, mark);
        ListGrid grid;
        grid.setColumns({{"값"}, {"표시"}});
        grid.setRows(markedRows(QStringList(rows, "x")));
        grid.setCurrentRow(removed);
        QSignalSpy changed(&grid, &ListGrid::currentRowChanged);
        grid.removeRow(removed);
        QCOMPARE(grid.currentRow(), current);
        QCOMPARE(grid.cell(current, 1), mark);
        // Exactly one currentRowChanged, carrying the new row or -1.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), current);
    }

    // --- Button array and rights -----------------------------------------------------------------

    void buttonRights_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("ownText");
        QTest::addColumn<QString>("refusal"); // empty: the action runs
        // The standard refusal text, shown when a button has no text of its own.
        const QString standard = core::kRightsText;
        // Grade "1" may run ordinary actions; "2" and no grade are refused them; "0" is the
        // administrator.
        QTest::newRow("user 1, ordinary action") << "1" << int(ButtonArray::Right::Work) << "" << "";
        QTest::newRow("user 2, ordinary action") << "2" << int(ButtonArray::Right::Work) << "" << standard;
        QTest::newRow("nobody, ordinary action") << "" << int(ButtonArray::Right::Work) << "" << standard;
        // A right of Anyone runs for grade 2 as well.
        QTest::newRow("user 2, close") << "2" << int(ButtonArray::Right::Anyone) << "" << "";
        QTest::newRow("administrator, administrator's action")
            << "0" << int(ButtonArray::Right::Admin) << kAdminRefusal << "";
        // A refused administrator's action shows the window's own text when it has one, and the
        // standard text otherwise.
        QTest::newRow("user 1, administrator's action, the window's own text")
            << "1" << int(ButtonArray::Right::Admin) << kAdminRefusal << kAdminRefusal;
        QTest::newRow("user 1, administrator's action, standard text")
            << "1" << int(ButtonArray::Right::Admin) << "" << standard;
    }
    void buttonRights()
    {
        QFETCH(QString, grade);
        QFETCH(int, right);
        QFETCH(QString, ownText);
        QFETCH(QString, refusal);
        fixtures::TestHome home;
        core::G().gOperatorGrade = grade;
        fixtures::ScriptedPrompt prompt;
        QWidget window;
        ButtonArray buttons("SScmdButton", &window);
        buttons.add(2, "저장");
        buttons.add(5, "닫기");
        // setRights gives every button the Work right first; setRight then sets button 2's right
        // and its own refusal text.
        buttons.setRights(ButtonArray::Right::Work);
        buttons.setRight(2, ButtonArray::Right(right), ownText);
        QSignalSpy released(&buttons, &ButtonArray::released);
        window.show();
        QTest::mouseClick(buttons.button(2), Qt::LeftButton);
        // An empty refusal means the action runs: no prompt, and one released carrying index 2.
        if (refusal.isEmpty()) {
            QVERIFY(prompt.asked.isEmpty());
            QCOMPARE(released.size(), 1);
            QCOMPARE(released.first().first().toInt(), 2);
        } else {
            QCOMPARE(prompt.asked.size(), 1);
            QCOMPARE(prompt.lastText(), refusal);
            // The refusal prompt has a fixed title and the critical icon.
            QCOMPARE(prompt.lastTitle(), QString("권한제한"));
            QCOMPARE(prompt.asked.first().icon, core::PromptIcon::Critical);
            QCOMPARE(released.size(), 0);
        }
    }

    void requireRightShowsTheWindowsOwnText()
    {
        fixtures::TestHome home;
        core::G().gOperatorGrade = "1";
        fixtures::ScriptedPrompt prompt;
        // requireRight refuses grade 1 an administrator's need and shows the text it was given.
        QVERIFY(!core::requireRight(core::Need::Admin, kAdminRefusal));
        QCOMPARE(prompt.lastText(), kAdminRefusal);
        QCOMPARE(prompt.lastTitle(), QString("권한제한"));
        // An ordinary need passes for grade 1 without a prompt, so the count stays at one.
        QVERIFY(core::requireRight(core::Need::Work, kAdminRefusal));
        QCOMPARE(prompt.asked.size(), 1);
    }

    void onlyALeftReleaseInsideActs()
    {
        fixtures::TestHome home;
        core::G().gOperatorGrade = "0";
        QWidget window;
        ButtonArray buttons("SScmdButton", &window);
        ui::CommandButton* b = buttons.add(3, "엑셀");
        b->resize(80, 40);
        // The object name is the array's name with the index in parentheses.
        QCOMPARE(b->objectName(), QString("SScmdButton(3)"));
        // An index never added gives null.
        QCOMPARE(buttons.button(1), nullptr);
        QSignalSpy released(&buttons, &ButtonArray::released);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        // Pressed inside, released at x = 120, outside the 80-pixel width: no action.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(120, 10)); // released outside
        // Neither the right button nor Space, Return or Enter act; only a left click released
        // inside does.
        QTest::mouseClick(b, Qt::RightButton);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        QTest::keyClick(b, Qt::Key_Return);
        QTest::keyClick(b, Qt::Key_Enter);
        QCOMPARE(released.size(), 0);
        // Focus only makes the caption bold.
        QVERIFY(b->font().bold()); // focused: only the look changes

        // (79, 39) is the last pixel inside an 80 × 40 button, so this release still counts.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(79, 39));
        QCOMPARE(released.size(), 1);
        QCOMPARE(released.first().first().toInt(), 3);
    }

    // --- Column widths ---------------------------------------------------------------------------

    // A column given too little width still shows its caption and the widest value of its kind
    // whole, also after the grid's fonts grow; a column of no width stays out of view.
    void columnsShowTheirCaptionAndValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("card") << int(ui::ValueKind::Card) << "1A2B0C3D";
        QTest::newRow("card of wide digits") << int(ui::ValueKind::Card) << "DBDBDBDB";
        QTest::newRow("date") << int(ui::ValueKind::Date) << "2026-12-28";
        QTest::newRow("time") << int(ui::ValueKind::Time) << "18:48:08";
        QTest::newRow("hours and minutes") << int(ui::ValueKind::HourMinute) << "08:48";
        QTest::newRow("day and time") << int(ui::ValueKind::DateTime) << "2026-12-28 18:48:08";
        QTest::newRow("time range") << int(ui::ValueKind::TimeRange) << "09:00:00 ~ 18:00:00";
        QTest::newRow("count and total") << int(ui::ValueKind::Tally) << "31 - 248:30";
        QTest::newRow("phone") << int(ui::ValueKind::Phone) << "010-2345-6789";
        QTest::newRow("text") << int(ui::ValueKind::Text) << "";
    }
    void columnsShowTheirCaptionAndValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        ListGrid grid;
        // 300 twips is too narrow for the caption and the widest value of the kind; the ID column,
        // of width 0, must stay at 0.
        grid.setColumns({ui::GridColumn{QStringLiteral("퇴근중복"), 300}.showing(ui::ValueKind(kind)),
                         {QStringLiteral("ID"), 0}});
        grid.setRows({{value, QStringLiteral("17")}});
        // cutTexts lists each text shown cut off, and the list goes into the failure message.
        QVERIFY2(fixtures::cutTexts(&grid).isEmpty(), qPrintable(fixtures::cutTexts(&grid).join("; ")));
        QCOMPARE(grid.columnWidth(1), 0);

        // Both the cell and the caption fonts grow to 16 points, and the widths must grow with
        // them.
        QFont cells = grid.font();
        cells.setPointSize(16);
        grid.setFont(cells);
        QFont captions = grid.horizontalHeader()->font();
        captions.setPointSize(16);
        grid.horizontalHeader()->setFont(captions);
        QVERIFY2(fixtures::cutTexts(&grid).isEmpty(), qPrintable(fixtures::cutTexts(&grid).join("; ")));
        QCOMPARE(grid.columnWidth(1), 0);

        // A column wide enough keeps its width.
        grid.setColumns({ui::GridColumn{QStringLiteral("일자"), 6000}.showing(ui::ValueKind(kind))});
        // The 6000 twips come out exactly as twipsToPixels gives them, with nothing added.
        QCOMPARE(grid.columnWidth(0), ui::twipsToPixels(6000));
    }

    // Views that are no list grid take the same widths.
    void otherTableViewsFitTheirColumns()
    {
        QTableWidget table(1, 2);
        table.setHorizontalHeaderLabels({QStringLiteral("작업일자"), QStringLiteral("사용자성명")});
        table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("2026-12-28")));
        // Column 0 is fitted to its date kind; column 1, given no kind, is fitted to its caption;
        // both start at 300 twips.
        ui::fitColumn(&table, 0, 300, ui::ValueKind::Date);
        ui::fitColumn(&table, 1, 300);
        QVERIFY2(fixtures::cutTexts(&table).isEmpty(), qPrintable(fixtures::cutTexts(&table).join("; ")));
    }

    // --- Field widths --------------------------------------------------------------------------------

    // A field that its window makes too narrow still shows the widest value it may hold whole,
    // whether the window gave its kind or numbers or its validator or input mask tells them, also
    // after its font grows.
    void fieldsShowTheWidestValueOfTheirKind_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("an address") << 0;
        QTest::newRow("a port") << 1;
        QTest::newRow("a card") << 2;
        QTest::newRow("numbers with a sign") << 3;
        QTest::newRow("amounts in groups") << 4;
        QTest::newRow("a validator of whole numbers") << 5;
        QTest::newRow("an input mask") << 6;
        QTest::newRow("a date box") << 7;
        QTest::newRow("a time box of hours and minutes") << 8;
    }
    void fieldsShowTheWidestValueOfTheirKind()
    {
        QFETCH(int, how);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        QLineEdit* field = nullptr;
        // Date and time boxes carry their own kind; plain fields get theirs from the next switch.
        switch (how) {
        case 7: field = new ui::DateBox; break;
        case 8: field = new ui::TimeBox(ui::TimeBox::Shows::Minutes); break;
        default: field = new QLineEdit; break;
        }
        switch (how) {
        case 0: ui::fitToValues(field, ui::ValueKind::Address); break;
        case 1: ui::fitToValues(field, ui::ValueKind::Port); break;
        case 2: ui::fitToValues(field, ui::ValueKind::Card); break;
        // A range from -30 to 30 needs room for the minus sign as well as two digits.
        case 3: ui::fitToNumbers(field, -30, 30); break;
        case 4: ui::fitToNumbers(field, 0, 99'999'999, true); break;
        case 5:
            // Here the width comes from the validator's range, 1 to 9999, rather than from the
            // call.
            field->setValidator(new QIntValidator(1, 9999, field));
            ui::fitToValues(field);
            break;
        case 6:
            // The input mask gives the width: ten places for 0000-00-00.
            field->setInputMask(QStringLiteral("0000-00-00;_"));
            ui::fitToValues(field);
            break;
        default: break;
        }
        // The window's own width, set after the kind, as a window built from its design does.
        field->setFixedWidth(20);
        row->addWidget(field);
        row->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The widest value is worked out from the field's kind and number range; when none can be
        // found, that itself becomes the failure message.
        const auto cut = [field] {
            const QString widest = fixtures::widestValueFor(field, ui::valueKindOf(field), ui::numberRangeOf(field));
            return widest.isEmpty() ? QStringLiteral("no widest value") : fixtures::cutOf(field, widest);
        };
        // The fitted width must hold although the window fixed the field at 20 pixels above.
        QVERIFY2(cut().isEmpty(), qPrintable(cut()));
        QFont bigger = field->font();
        bigger.setPointSize(18);
        // An 18-point font; once its events have run, the field must have widened again.
        field->setFont(bigger);
        QCoreApplication::processEvents();
        QVERIFY2(cut().isEmpty(), qPrintable(cut()));
    }

    // A field whose validator's range grows (the family of a terminal gives a setting another
    // limit) widens with it.
    void aFieldFollowsItsValidatorsRange()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* field = new QLineEdit;
        // Range 0 to 9 first, so the first fitted width is for one digit.
        auto* limits = new QIntValidator(0, 9, field);
        field->setValidator(limits);
        ui::fitToValues(field);
        row->addWidget(field);
        row->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int narrow = field->minimumWidth();
        // Raising the top to 100000 widens the field once events run, without calling fitToValues
        // again.
        limits->setTop(100000);
        QCoreApplication::processEvents();
        QVERIFY(field->minimumWidth() > narrow);
        // With no kind or range given, the widest value comes from the validator alone: six
        // characters, as in 100000.
        const QString widest = fixtures::widestValueFor(field, ui::ValueKind::Text, std::nullopt);
        QCOMPARE(widest.size(), 6);
        QVERIFY2(fixtures::cutOf(field, widest).isEmpty(), qPrintable(fixtures::cutOf(field, widest)));
    }

    // --- Fields of an editor window --------------------------------------------------------------

    // Tab goes through the fields as they stand, rows top to bottom and each row left to right;
    // a layout that names its own order for some of them keeps it.
    void tabFollowsTheScreen()
    {
        FieldsEditor w;
        QVERIFY(fixtures::showActive(&w));
        const QStringList all{"card", "name", "phone", "remark"};
        // Tab visits card, name, phone, remark, the screen's order, not the creation order remark,
        // phone, name, card.
        QCOMPARE(fixtures::tabWalk(&w, all), all);
        QCOMPARE(ui::firstField(&w), w.field("card"));

        // The fixed order card, phone, name is kept, and remark follows after them.
        ui::setFixedTabOrder(&w, {w.field("card"), w.field("phone"), w.field("name")});
        QCOMPARE(fixtures::tabWalk(&w, all), (QStringList{"card", "phone", "name", "remark"}));

        // A hidden field is skipped and takes its place again when shown.
        w.field("phone")->hide();
        QCoreApplication::processEvents();
        // With phone hidden Tab skips it; shown again, it takes its place in the fixed order
        // again.
        QCOMPARE(fixtures::tabWalk(&w, {"card", "name", "remark"}), (QStringList{"card", "name", "remark"}));
        w.field("phone")->show();
        QCoreApplication::processEvents();
        QCOMPARE(fixtures::tabWalk(&w, all), (QStringList{"card", "phone", "name", "remark"}));

        // The first field is the first one that takes typing.
        w.field("card")->setReadOnly(true);
        // A read-only field takes no typing, so the first field becomes phone, which follows card
        // in the fixed order.
        QCOMPARE(ui::firstField(&w), w.field("phone"));
    }

    // After "신규" the focus is where the window put it, or else in its first field.
    void newButtonLeavesTheFocusInAField()
    {
        fixtures::TestHome home;
        // Grade 0 passes the rights check for "신규".
        core::G().gOperatorGrade = "0";
        FieldsEditor w;
        QVERIFY(fixtures::showActive(&w));
        // The focus starts in the list, so a move into a field can be seen.
        w.list()->setFocus();
        // focusOnNew is empty, so the base puts the focus in the first field, card.
        QTest::mouseClick(w.buttons()->button(ui::ListEditorWindow::New), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.field("card"));

        // Naming phone makes the window's own choice win over the first field.
        w.focusOnNew = "phone";
        w.list()->setFocus();
        QTest::mouseClick(w.buttons()->button(ui::ListEditorWindow::New), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.field("phone"));
    }

    // --- List-editor window base -----------------------------------------------------------------

    void editorWindowBase()
    {
        fixtures::TestHome home;
        // Grade 2 is refused every button but close.
        core::G().gOperatorGrade = "2";
        fixtures::ScriptedPrompt prompt;
        Editor w;
        // The base names its list grid VSFGData.
        QCOMPARE(w.list()->objectName(), QString("VSFGData"));
        QCOMPARE(w.buttons()->indexes(), (QList<int>{0, 2, 3, 4, 5}));
        w.show();
        // A looking user: every button refused but close.
        for (int i : {0, 2, 3, 4})
            QTest::mouseClick(w.buttons()->button(i), Qt::LeftButton);
        // Four refused buttons give four prompts, and runButton is never called for them.
        QCOMPARE(prompt.asked.size(), 4);
        QTest::mouseClick(w.buttons()->button(ui::ListEditorWindow::Close), Qt::LeftButton);
        // Only close reaches runButton.
        QCOMPARE(w.ran, QList<int>{5});
        core::G().gOperatorGrade = "1";
        // At grade 1 the same button now runs.
        QTest::mouseClick(w.buttons()->button(2), Qt::LeftButton);
        QCOMPARE(w.ran, (QList<int>{5, 2}));

        // The editor follows the current row.
        w.list()->appendRow({"001", "사무직"});
        // Appending rows alone does not ask for a row to be shown.
        w.list()->appendRow({"002", "생산직"});
        w.list()->setCurrentRow(0);
        w.list()->setCurrentRow(1);
        w.showCurrentRow(); // asked for again, the row unchanged
        w.list()->removeRow(1);
        w.list()->removeRow(0);
        w.showCurrentRow();
        // The trace: 0 and 1 from setCurrentRow, 1 again from showCurrentRow, 0 after removing row
        // 1, -1 after removing the last row, and -1 from the second showCurrentRow.
        QCOMPARE(w.rows, (QList<int>{0, 1, 1, 0, -1, -1}));
    }

    void twoWindowsOfOneClassClaimApart()
    {
        fixtures::TestHome home;
        // Claims below are made by owner name for a terminal id.
        links::FrameRouter router;
        auto first = std::make_unique<Editor>();
        first->setObjectName("frmTest");
        Editor second;
        second.setObjectName("frmTest");
        const QString one = first->ownerName();
        const QString two = second.ownerName();
        QCOMPARE(one, QString("frmTest"));
        // A second live window with the same object name gets " [2]" appended.
        QCOMPARE(two, QString("frmTest [2]"));
        QCOMPARE(first->ownerName(), one); // the same name for the same window
        // A name given explicitly comes back as it is.
        QCOMPARE(second.ownerName("frm사용자등록2등록환경"), QString("frm사용자등록2등록환경"));

        QVERIFY(router.claim(one, "T0001"));
        // A terminal one owner holds cannot be claimed by another.
        QVERIFY(!router.claim(two, "T0001")); // the other window's terminal
        QVERIFY(router.claim(two, "T0002"));
        // Releasing an owner frees its terminal, while the other owner's claim stands.
        router.release(one);
        QCOMPARE(router.ownerOf("T0001"), QString());
        QCOMPARE(router.ownerOf("T0002"), two);

        // A window closed frees its name; the other keeps its own.
        first.reset();
        // Destroying the first window freed its name, so the third gets the plain one.
        Editor third;
        third.setObjectName("frmTest");
        QCOMPARE(third.ownerName(), QString("frmTest"));
        QCOMPARE(second.ownerName(), two);
        router.reset();
        // gCurrentTask lives in the shared core::G(), so it is cleared to keep it from reaching
        // later tests.
        core::G().gCurrentTask.clear();
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(TstKit)
#include "tst_kit.moc"

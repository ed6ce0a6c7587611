// The work-rule editor windows bound to their logic: the list follows saves and deletes, the
// fields follow the list, the rights on every button but close, the time inputs and overtime
// switches of the template editor, the user list's type-ahead and marks, and a work type that
// is no longer listed.
#include "RuleTestData.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TabWalk.h"
#include "fixtures/TestHome.h"
#include "rules/CodeWindow.h"
#include "rules/HolidayWindows.h"
#include "rules/RosterWindow.h"
#include "rules/TimeTemplateWindow.h"
#include "rules/WindowParts.h"
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using core::PromptAnswer;
using fixtures::ScriptedPrompt;
using ruletests::rowsOf;

namespace {
// These are the seven editor windows, named as core::createWindow accepts them; the rights test
// runs once for each.
const QStringList kWindows{"frm부서코드", "frm직책코드", "frm근무형식", "frm전체휴일코드",
                           "frm개인휴일코드", "frm전체근무시간", "frm근무편성"};

// Finds a child widget of type T by object name. On a miss it logs the name and returns null, so a
// renamed widget shows in the log before the test fails on it.
template <class T = QLineEdit>
T* field(QWidget* w, const QString& name)
{
    T* f = w->findChild<T*>(name);
    if (!f)
        qWarning("no field %s", qPrintable(name));
    return f;
}

// Reads one column of a list grid, top row first.
QStringList cells(const ui::ListGrid* list, int column)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->cell(r, column);
    return out;
}

// Types a time into a box and finishes the entry with Enter.
void typeTime(ui::TimeBox* box, const QString& digits)
{
    // Selecting first makes the typed digits replace the whole value. Enter settles the entry so
    // the window reacts to the new time, as the template tests rely on.
    box->selectAll();
    QTest::keyClicks(box, digits);
    QTest::keyClick(box, Qt::Key_Return);
}

// Types text key by key, Korean syllables included (as an input method commits them).
void typeText(QLineEdit* edit, const QString& text)
{
    // Only key presses carrying the text are sent, with key code 0, so the edit's length limit
    // sees each character as it arrives.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &press);
    }
}

void clickHeader(QHeaderView* header, int section)
{
    // Clicks five pixels inside the section's left edge at half the header height, on the
    // viewport, where the header takes its mouse input.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(section) + 5, header->height() / 2));
}
} // namespace

class TstRuleWindows : public QObject {
    Q_OBJECT

    ruletests::RuleDatabase db_;
    fixtures::AttendanceData& data_ = db_.data;

private slots:
    void init()
    {
        QVERIFY(db_.open());
        // Grade 0 is set for each test; only the rights test changes it, after init.
        core::G().gOperatorGrade = "0";
    }
    void cleanup() { db_.close(); }

    // --- Rights and buttons ----------------------------------------------------------------------

    void onlyCloseWorksForALookingUser_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : kWindows)
            QTest::newRow(qPrintable(name)) << name;
    }
    void onlyCloseWorksForALookingUser()
    {
        QFETCH(QString, name);
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직"));
        QVERIFY(data_.workTypes("1교대 _"));
        // Grade 2 may only look: each button except close answers with the rights message.
        core::G().gOperatorGrade = "2";
        ScriptedPrompt prompt;
        QPointer<QWidget> w = core::createWindow(name);
        QVERIFY(w);
        auto* editor = qobject_cast<ui::ListEditorWindow*>(w.data());
        QVERIFY(editor);
        // With delete-on-close set, Close destroys the window. QTRY_VERIFY waits for the QPointer
        // to turn null after the deferred deletion.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        int others = 0;
        // Each button except Close is clicked once and each click adds exactly one prompt, so the
        // prompt count tracks the buttons clicked.
        for (int index : editor->buttons()->indexes()) {
            if (index == ui::ListEditorWindow::Close)
                continue;
            QTest::mouseClick(editor->buttons()->button(index), Qt::LeftButton);
            ++others;
            QCOMPARE(prompt.asked.size(), others);
            QCOMPARE(prompt.lastTitle(), QString("권한제한"));
        }
        // At least four other buttons were clicked, and none of them wrote to the department
        // table.
        QVERIFY(others >= 4);
        QCOMPARE(rowsOf("SELECT 부서코드 FROM 부서코드"), QStringList{"001"});
        QTest::mouseClick(editor->buttons()->button(ui::ListEditorWindow::Close), Qt::LeftButton);
        QTRY_VERIFY(!w);
        // Close itself asked nothing.
        QCOMPARE(prompt.asked.size(), others);
    }

    void onlyALeftReleaseInsideSaves()
    {
        ScriptedPrompt prompt;
        rules::CodeWindow w("frm부서코드");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        field(&w, "txtField(0)")->setText("A01");
        field(&w, "txtField(1)")->setText("영업");
        ui::CommandButton* save = w.buttons()->button(ui::ListEditorWindow::Save);
        // A press inside ended by a release outside, a right click, and Space, Return and Enter on
        // the focused button must all leave Save untriggered; no prompt shows it.
        QTest::mousePress(save, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(save, Qt::LeftButton, {}, QPoint(save->width() + 20, 5));
        QTest::mouseClick(save, Qt::RightButton);
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        QTest::keyClick(save, Qt::Key_Return);
        QTest::keyClick(save, Qt::Key_Enter);
        QVERIFY(prompt.asked.isEmpty());
        // A plain left click inside triggers exactly one save question.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastText(), QString("부서코드 정보를 신규로 등록하시겠습니까?"));
    }

    // --- Captions, Tab order and the focus after "신규" --------------------------------------------

    // The department and position windows are captioned by their codes ("…관리" titles only
    // their workbooks).
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("frm부서코드") << "frm부서코드" << "부서코드";
        QTest::newRow("frm직책코드") << "frm직책코드" << "직책코드";
        QTest::newRow("frm근무형식") << "frm근무형식" << "근무형식코드관리";
    }
    void captions()
    {
        QFETCH(QString, name);
        // unique_ptr deletes the window when the test ends, whether it passes or fails.
        std::unique_ptr<QWidget> w(core::createWindow(name));
        QVERIFY(w);
        // QTEST compares against the caption column of the current data row.
        QTEST(w->windowTitle(), "caption");
    }

    // Tab goes through the template editor row by row, each row left to right, over the boxes
    // that are open (an overtime block's boxes open with its switch).
    void templateEditorTabOrder_data()
    {
        // With overtime 1 off, only its switch is reached. With it on, TDBTime(4) and TDBTime(6)
        // open and join the walk. Block 2 stays off in both rows, so TDBTime(5) and TDBTime(7) are
        // not reached.
        QTest::addColumn<bool>("overtime1");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("switches off") << false
                                      << QStringList{"cboField(0)", "TDBTime(0)", "TDBTime(1)", "TDBTime(2)",
                                                     "chkOverTime(0)", "TDBTime(3)", "chkOverTime(1)", "TDBTime(9)",
                                                     "TDBTime(8)", "TDBTime(10)"};
        QTest::newRow("overtime 1 on") << true
                                       << QStringList{"cboField(0)", "TDBTime(0)", "TDBTime(1)", "TDBTime(2)", "TDBTime(4)",
                                                      "chkOverTime(0)", "TDBTime(3)", "TDBTime(6)", "chkOverTime(1)",
                                                      "TDBTime(9)", "TDBTime(8)", "TDBTime(10)"};
    }
    void templateEditorTabOrder()
    {
        QFETCH(bool, overtime1);
        QFETCH(QStringList, order);
        ScriptedPrompt prompt;
        rules::TimeTemplateWindow w("frm전체근무시간");
        // showActive shows and activates the window so that Tab moves the focus.
        QVERIFY(fixtures::showActive(&w));
        if (overtime1)
            QTest::mouseClick(field<QCheckBox>(&w, "chkOverTime(0)"), Qt::LeftButton);
        // tabWalk presses Tab and returns the object names the focus reaches; they are compared
        // only after hiding.
        const QStringList reached = fixtures::tabWalk(&w, order);
        w.hide(); // the focus leaves the boxes while the window is whole
        QCOMPARE(reached, order);
    }

    // After "신규" the focus is in the field the operator types first.
    void newButtonFocus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("focus");
        QTest::newRow("frm부서코드") << "frm부서코드" << "txtField(0)";
        QTest::newRow("frm전체휴일코드") << "frm전체휴일코드" << "TDBDate";
        QTest::newRow("frm개인휴일코드") << "frm개인휴일코드" << "txtField(0)";
        QTest::newRow("frm전체근무시간") << "frm전체근무시간" << "TDBTime(2)";
        QTest::newRow("frm근무편성") << "frm근무편성" << "txtField(0)";
    }
    void newButtonFocus()
    {
        QFETCH(QString, name);
        QFETCH(QString, focus);
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직"));
        QVERIFY(data_.workTypes("1교대 _"));
        ScriptedPrompt prompt;
        std::unique_ptr<QWidget> w(core::createWindow(name));
        auto* editor = qobject_cast<ui::ListEditorWindow*>(w.get());
        QVERIFY(editor);
        QVERIFY(fixtures::showActive(w.get()));
        // The focus starts in the list, so the check proves that New moves it.
        editor->list()->setFocus();
        QTest::mouseClick(editor->buttons()->button(ui::ListEditorWindow::New), Qt::LeftButton);
        // The focus is read before hiding, because hiding moves it away.
        QWidget* focused = QApplication::focusWidget();
        w->hide(); // as a closing window does, before it goes
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), focus);
    }

    // --- Code editors ----------------------------------------------------------------------------

    void codeListFollowsSavesAndDeletes()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직\n002 생산직"));
        ScriptedPrompt prompt;
        rules::CodeWindow w("frm부서코드");
        QLineEdit* code = field(&w, "txtField(0)");
        QLineEdit* name = field(&w, "txtField(1)");
        ui::ListGrid* list = w.list();
        // The list is in code order and the fields start on row 0.
        QCOMPARE(cells(list, 0), (QStringList{"001", "002"}));
        QCOMPARE(code->text(), QString("001"));
        QCOMPARE(name->text(), QString("사무직"));

        // A new code goes last and becomes current, though it sorts first.
        code->setText("000");
        name->setText("영업");
        prompt.answer(PromptAnswer::Yes);
        // release drives the Save command directly, without the mouse checks tested above.
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(cells(list, 0), (QStringList{"001", "002", "000"}));
        QCOMPARE(list->currentRow(), 2);

        // An existing code while another row is current: that code's row changes, and the
        // current list row shows it.
        list->setCurrentRow(0);
        code->setText("002");
        name->setText("품질");
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(rowsOf("SELECT 부서명 FROM 부서코드 WHERE 부서코드 = '002'"), QStringList{"품질"});
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->gridModel()->row(0), (QStringList{"002", "품질"}));

        // No: the fields show the current row again.
        code->setText("003");
        name->setText("x");
        prompt.answer(PromptAnswer::No);
        w.buttons()->release(ui::ListEditorWindow::Save);
        // After No, the fields reload from current row 0, which now shows 002.
        QCOMPARE(code->text(), QString("002"));
        QCOMPARE(name->text(), QString("품질"));
    }

    void deleteTakesTheCurrentRow()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직\n002 생산직"));
        ScriptedPrompt prompt;
        rules::CodeWindow w("frm부서코드");
        ui::ListGrid* list = w.list();
        QLineEdit* code = field(&w, "txtField(0)");
        // Row 0 is current while the code field names 002. Delete takes the row, not the typed
        // code, as the title shows: it is that row's name.
        list->setCurrentRow(0);
        code->setText("002");
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Delete);
        QCOMPARE(prompt.lastTitle(), QString("사무직"));
        QCOMPARE(rowsOf("SELECT 부서코드 FROM 부서코드"), QStringList{"002"});
        QCOMPARE(cells(list, 0), QStringList{"002"});
        // The fields then show the remaining row, 002.
        QCOMPARE(code->text(), QString("002"));

        // The only row: the list keeps its header, the fields one blank each.
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Delete);
        QCOMPARE(list->rowCount(), 0);
        // Each emptied field holds one space, not an empty string.
        QCOMPARE(code->text(), QString(" "));
        QCOMPARE(field(&w, "txtField(1)")->text(), QString(" "));
        // Nothing left: delete asks nothing.
        prompt.clear();
        // With no rows, delete returns before asking.
        w.buttons()->release(ui::ListEditorWindow::Delete);
        QVERIFY(prompt.asked.isEmpty());
    }

    void fieldsCountKoreanBytes()
    {
        // The key field limits bytes with each Korean syllable counted as two: of five syllables
        // typed, three are kept, for 6 bytes. The remark takes 20 ASCII characters and drops the
        // 21st.
        rules::CodeWindow w("frm근무형식");
        QLineEdit* key = field(&w, "txtField(0)");
        QLineEdit* remark = field(&w, "txtField(1)");
        key->clear();
        typeText(key, "주간근무조");
        QCOMPARE(key->text(), QString("주간근")); // 6 bytes
        remark->clear();
        typeText(remark, "12345678901234567890X");
        QCOMPARE(remark->text(), QString("12345678901234567890"));
    }

    // --- Holidays --------------------------------------------------------------------------------

    void selectedHolidaysAreDeletedTogether()
    {
        QVERIFY(data_.holidays("2024-01-01 a\n2024-02-01 b\n2024-03-01 c\n2024-04-01 d"));
        ScriptedPrompt prompt;
        rules::CompanyHolidayWindow w;
        ui::ListGrid* list = w.list();
        QCOMPARE(list->rowCount(), 4);
        // Rows 0, 2 and 3 of the four holidays are selected as whole rows.
        for (int r : {0, 2, 3})
            list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Delete);
        // One question covers all three, with the count in both its text and its title.
        QCOMPARE(prompt.lastText(), QString("3건의 전체휴일 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("삭제자료 : 3건"));
        QCOMPARE(cells(list, 0), QStringList{"2024-02-01"});
        QCOMPARE(rowsOf("SELECT 휴일일자 FROM 전체휴일코드"), QStringList{"2024-02-01"});
        // The date field moves to the remaining row.
        QCOMPARE(field<ui::DateBox>(&w, "TDBDate")->value(), QString("2024-02-01"));
    }

    void generationFillsTheListAgain()
    {
        // The clock is set to Saturday 10 February 2024, and the range end defaults to that day.
        db_.home->setNow(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        ScriptedPrompt prompt;
        rules::CompanyHolidayWindow w;
        field<ui::DateBox>(&w, "tmpTDBDate(0)")->setValue("2024-02-01");
        QCOMPARE(field<ui::DateBox>(&w, "tmpTDBDate(1)")->value(), QString("2024-02-10"));
        // Generation asks nothing and reloads the list. From 1 to 10 February it lists Saturday
        // the 3rd, Sunday the 4th and Saturday the 10th; Sunday the 11th lies past the end.
        w.buttons()->release(rules::CompanyHolidayWindow::Generate);
        QVERIFY(prompt.asked.isEmpty());
        QCOMPARE(cells(w.list(), 0), (QStringList{"2024-02-03", "2024-02-04", "2024-02-10"}));
        QCOMPARE(w.list()->cell(1, 1), QString("첫째주 일요일"));
    }

    void personalHolidayUserListTypeAhead()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직"));
        QVERIFY(data_.users("00000010 다 001\n00000020 가 001\n00000030 나 001"));
        ScriptedPrompt prompt;
        rules::PersonalHolidayWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit* card = field(&w, "txtField(0)");
        auto* seek = field<rules::SeekGrid>(&w, "TDBGSeek");
        auto currentCard = [&] { return seek->cell(seek->currentRow(), 0); };

        // Typing a card moves the current user to the first card not below it, so 00000015 lands
        // on 00000020. 9 sorts after each card, so the last user is taken.
        card->setText("00000015");
        QCOMPARE(currentCard(), QString("00000020"));
        card->setText("9");
        QCOMPARE(currentCard(), QString("00000030")); // past the last card: the last user
        card->setText("00000020");

        // Ordered by name the list does not follow typing; the same user stays current.
        clickHeader(seek->horizontalHeader(), 1);
        QCOMPARE(cells(seek, 1), (QStringList{"가", "나", "다"}));
        QCOMPARE(currentCard(), QString("00000020"));
        card->setText("00000025");
        QCOMPARE(currentCard(), QString("00000020"));
        // Back in card order it does again.
        clickHeader(seek->horizontalHeader(), 0);
        QCOMPARE(currentCard(), QString("00000020"));
        // Back in card order, 00000026 moves to 00000030.
        card->setText("00000026");
        QCOMPARE(currentCard(), QString("00000030"));

        // A double-click puts the card into the field.
        emit seek->doubleClicked(seek->model()->index(0, 1));
        QCOMPARE(card->text(), QString("00000010"));
    }

    void personalHolidayRangeFieldsAtTheRangeSite()
    {
        // Site code 00314 shows the end date box, so one save can cover a range.
        core::G().gSiteCode = "00314";
        QVERIFY(data_.users("0000000A 홍길동"));
        // 31 July already holds a holiday for this card.
        QVERIFY(data_.personalHolidays("0000000A 2024-07-31 병가"));
        ScriptedPrompt prompt;
        rules::PersonalHolidayWindow w;
        w.show();
        QVERIFY(field<ui::DateBox>(&w, "TDBDateEnd")->isVisible());
        field(&w, "txtField(0)")->setText("0000000A");
        field<ui::DateBox>(&w, "TDBDate")->setValue("2024-07-29");
        field<ui::DateBox>(&w, "TDBDateEnd")->setValue("2024-08-02");
        field(&w, "txtField(1)")->setText("휴가");
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        // The range 29 July to 2 August gives five days. The stored 31 July stays as the first row
        // and the other four are appended in date order.
        QCOMPARE(cells(w.list(), 1), (QStringList{"2024-07-31", "2024-07-29", "2024-07-30", "2024-08-01", "2024-08-02"}));
        // The last appended row becomes current, and its card cell carries the user name in
        // brackets.
        QCOMPARE(w.list()->currentRow(), 4);
        QCOMPARE(w.list()->cell(4, 0), QString("0000000A[홍길동]"));
    }

    // --- Time templates --------------------------------------------------------------------------

    void theScheduledStartFillsAnUnsetWindow()
    {
        QVERIFY(data_.workTypes("1교대 _"));
        ScriptedPrompt prompt;
        rules::TimeTemplateWindow w;
        auto time = [&](int i) { return field<ui::TimeBox>(&w, QStringLiteral("TDBTime(%1)").arg(i)); };
        // TDBTime(0) and TDBTime(1) are the window ends and TDBTime(2) is the scheduled start; all
        // read 00:00:00 on a new window.
        QCOMPARE(time(0)->value(), QString("00:00:00"));
        // Entering 08:30:00 while the window is unset fills it with the whole day.
        typeTime(time(2), "083000");
        QCOMPARE(time(0)->value(), QString("00:00:01"));
        QCOMPARE(time(1)->value(), QString("23:59:59"));
        typeTime(time(2), "140000");
        QCOMPARE(time(0)->value(), QString("00:00:01")); // a set window stays
        // An emptied input becomes 00:00:00.
        time(9)->clear();
        // Enter settles the emptied input.
        QTest::keyClick(time(9), Qt::Key_Return);
        QCOMPARE(time(9)->value(), QString("00:00:00"));
        // None of these steps prompts.
        QVERIFY(prompt.asked.isEmpty());
    }

    // A window closed while a time box holds the focus, and an edit not yet settled, goes whole.
    void aWindowGoesWhileATimeBoxHasTheFocus()
    {
        QVERIFY(data_.workTypes("1교대 _"));
        ScriptedPrompt prompt;
        // The window is created on the heap so the test deletes it directly while the box holds
        // the focus and the unsettled digits 0830.
        auto* w = new rules::TimeTemplateWindow;
        QVERIFY(fixtures::showActive(w));
        auto* box = field<ui::TimeBox>(w, QStringLiteral("TDBTime(2)"));
        box->setFocus();
        QTest::keyClicks(box, "0830");
        // Deleting must raise no question from the half-typed time.
        delete w;
        QVERIFY(prompt.asked.isEmpty());
    }

    void overtimeSwitchesFollowTheRuleOnlyWhenClicked()
    {
        QVERIFY(data_.workTypes("1교대 _"));
        // Stored with a block-2 start but no block-1 start.
        QVERIFY(data_.templates("근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 야근2시작 야근2시간_확장\n"
                                "1교대 0 00:00:01 23:59:59 09:00:00 18:00:00 22:00:00 01:00:00"));
        ScriptedPrompt prompt;
        rules::TimeTemplateWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // TDBTime(4) and TDBTime(6) belong to block 1, and TDBTime(5) and TDBTime(7) to block 2,
        // as the enabling below shows.
        auto time = [&](int i) { return field<ui::TimeBox>(&w, QStringLiteral("TDBTime(%1)").arg(i)); };
        auto* ot1 = field<QCheckBox>(&w, "chkOverTime(0)");
        auto* ot2 = field<QCheckBox>(&w, "chkOverTime(1)");
        // Shown as stored, without the rule's message.
        QVERIFY(prompt.asked.isEmpty());
        QVERIFY(!ot1->isChecked());
        // The switches reflect the stored starts rather than the rule, so block 2 shows on while
        // block 1 is off.
        QVERIFY(ot2->isChecked());
        QCOMPARE(time(5)->value(), QString("22:00:00"));
        QVERIFY(!time(4)->isEnabled());

        // Cleared: both off, without the message.
        w.buttons()->release(ui::ListEditorWindow::New);
        QVERIFY(prompt.asked.isEmpty());
        QVERIFY(!ot2->isChecked());

        // Ticking block 2 while block 1's start is 00:00:00.
        QTest::mouseClick(ot2, Qt::LeftButton);
        QCOMPARE(prompt.lastTitle(), QString("연장시간 오류"));
        QVERIFY(!ot2->isChecked());
        QCOMPARE(time(5)->value(), QString("00:00:00"));
        QCOMPARE(time(7)->value(), QString("00:00:00"));
        QVERIFY(!time(5)->isEnabled());

        // With block 1 set, block 2 may go on.
        QTest::mouseClick(ot1, Qt::LeftButton);
        QVERIFY(ot1->isChecked());
        QVERIFY(time(4)->isEnabled());
        // A block-1 start of 18:30:00 is what lets block 2 go on.
        typeTime(time(4), "183000");
        QTest::mouseClick(ot2, Qt::LeftButton);
        QVERIFY(ot2->isChecked());
        QVERIFY(time(7)->isEnabled());
        // The only prompt is the refusal above.
        QCOMPARE(prompt.asked.size(), 1);
    }

    void aTemplateOfADeletedTypeShowsItsOwnType()
    {
        QVERIFY(data_.workTypes("1교대 _"));
        QVERIFY(data_.templates("폐지형 0 00:00:01 23:59:59 07:00:00 16:00:00"));
        const QStringList before = rowsOf("SELECT * FROM 전체근무시간");
        ScriptedPrompt prompt;
        rules::TimeTemplateWindow w;
        // The combo shows the stored text 폐지형, while listedType, the listed type chosen, is empty.
        auto* type = field<rules::WorkTypeChoice>(&w, "cboField(0)");
        QCOMPARE(type->currentText(), QString("폐지형"));
        QCOMPARE(type->listedType(), QString());
        // Save finds no listed type and stops at the input check, leaving the table unchanged.
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
        QCOMPARE(rowsOf("SELECT * FROM 전체근무시간"), before);

        // A listed type chosen: saved as a new template of that type.
        type->setCurrentIndex(0);
        QCOMPARE(type->listedType(), QString("1교대"));
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(prompt.lastTitle(), QString("1교대평일"));
        QCOMPARE(rowsOf("SELECT 근무형식, 출근시각 FROM 전체근무시간 ORDER BY ID"), (QStringList{"폐지형|07:00:00", "1교대|07:00:00"}));
        QCOMPARE(w.list()->rowCount(), 2);
    }

    // --- Roster ----------------------------------------------------------------------------------

    void markedUsersAreRegisteredNotTheCardBox()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직"));
        QVERIFY(data_.users("0000000A 가 001\n0000000B 나 001\n0000000C 다 001"));
        QVERIFY(data_.workTypes("주간 _"));
        ScriptedPrompt prompt;
        rules::RosterWindow w;
        auto* seek = field<rules::SeekGrid>(&w, "TDBGSeek");
        // Typing a card makes its row current without marking it.
        QCOMPARE(seek->rowCount(), 3);
        field(&w, "txtField(0)")->setText("0000000A");
        QCOMPARE(seek->currentRow(), 0);
        // Rows 2 and 1 are marked in that order; markedCards returns them in list order.
        for (int r : {2, 1})
            seek->selectionModel()->select(seek->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(seek->markedCards(), (QStringList{"0000000B", "0000000C"}));
        field<ui::DateBox>(&w, "TDBDate(0)")->setValue("2024-03-01");
        field<ui::DateBox>(&w, "TDBDate(1)")->setValue("2024-03-31");
        prompt.answer(PromptAnswer::Yes);
        // Save registers the marked cards, not the 0000000A in the card box. The list shows the
        // two new rows, with the last one current.
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(prompt.asked.first().text, QString("2건의 근무편성 정보를 등록하시겠습니까?"));
        QCOMPARE(rowsOf("SELECT 카드번호 FROM 근무편성 ORDER BY 카드번호"), (QStringList{"0000000B", "0000000C"}));
        QCOMPARE(w.list()->rowCount(), 2);
        QCOMPARE(w.list()->currentRow(), 1);
        // Moving the current user leaves the marks alone.
        field(&w, "txtField(0)")->setText("0000000A");
        QCOMPARE(seek->markedCards(), (QStringList{"0000000B", "0000000C"}));
    }

    void aRosterRowOfADeletedTypeIsNotOverwritten()
    {
        QVERIFY(data_.workTypes("주간 _"));
        // The roster row's type is not among the loaded types.
        QVERIFY(data_.roster("0000000A 2024-03-01 2024-03-31 폐지형"));
        ScriptedPrompt prompt;
        rules::RosterWindow w;
        QCOMPARE(w.list()->rowCount(), 1);
        auto* type = field<rules::WorkTypeChoice>(&w, "cboField(0)");
        QCOMPARE(type->currentText(), QString("폐지형"));
        QCOMPARE(w.list()->cell(0, 3), QString("폐지형"));
        // Save stops at the input check and the row keeps its type.
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
        QCOMPARE(rowsOf("SELECT 근무형식 FROM 근무편성"), QStringList{"폐지형"});

        // With a listed type: the change question, and the row shows the new type.
        type->setCurrentIndex(0);
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(prompt.lastText(), QString("근무편성 정보를 변경 하시겠습니까?"));
        QCOMPARE(rowsOf("SELECT 근무형식 FROM 근무편성"), QStringList{"주간"});
        QCOMPARE(w.list()->cell(0, 3), QString("주간"));
        QCOMPARE(type->currentText(), QString("주간"));
    }

    void departmentModeRegistersTheDepartment()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직\n002 생산직"));
        QVERIFY(data_.users("0000000A 가 001\n0000000B 나 002\n0000000C 다 002"));
        QVERIFY(data_.workTypes("주간 _"));
        ScriptedPrompt prompt;
        rules::RosterWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The second registration option switches to department mode: the department combo shows,
        // the card box hides, and the label reads 부서코드.
        QTest::mouseClick(field<QWidget>(&w, "opt등록(1)"), Qt::LeftButton);
        auto* departments = field<QComboBox>(&w, "cboField(1)");
        QVERIFY(departments->isVisible());
        QVERIFY(!field(&w, "txtField(0)")->isVisible());
        QCOMPARE(field<QWidget>(&w, "ctTextLabel(0)")->property("text").toString(), QString("부서코드"));
        departments->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which fires on a user's choice. Emitting
        // it reloads the user list to department 002's two users.
        emit departments->activated(1);
        QCOMPARE(field<rules::SeekGrid>(&w, "TDBGSeek")->rowCount(), 2);
        field<ui::DateBox>(&w, "TDBDate(0)")->setValue("2024-03-01");
        field<ui::DateBox>(&w, "TDBDate(1)")->setValue("2024-03-31");
        prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        // The question title names the department and the range, and both users are written, 2 of
        // 2.
        QCOMPARE(prompt.asked.first().title, QString("002-생산직(2024-03-01-2024-03-31)"));
        QCOMPARE(prompt.lastText(), QString("총 2건의 자료중 2건의 자료를 처리하였습니다."));
        QCOMPARE(rowsOf("SELECT 카드번호 FROM 근무편성 ORDER BY 카드번호"), (QStringList{"0000000B", "0000000C"}));
    }
};

// QTEST_MAIN provides main. The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TstRuleWindows)
#include "tst_rulewindows.moc"

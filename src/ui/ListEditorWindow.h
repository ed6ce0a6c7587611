#pragma once
// The base of the windows built of a list, an editor and a button array (the code editors, the
// terminal register, the meal codes, event collection, ...). It holds what they all repeat:
//
//   list()     the list grid VSFGData (ListGrid): columns, rows from a query or row by row, the
//              header sort that keeps blank cells last, one current row;
//   buttons()  the button array SScmdButton (ButtonArray): buttons by index, acting on a left
//              release inside, each index checked for the operator's right first. Every button
//              needs Need::Work and the close button (5) none, until the window says otherwise;
//   rowToFields(row)  the row-into-fields step: called on every change of the list's current row
//              (-1: no row), where the window copies the row into its fields or clears them;
//              showCurrentRow() runs it once more where the window asks for it whatever the
//              row (at the end of a list, a save or a delete);
//   runButton(index)  the action of a button, called only when the right check passed;
//   the site rule that keeps every window at the top-left corner (site "00544"), the program's
//   background colour, and the owner name under which the window claims terminal links;
//   Tab through the editor's fields in their order on the screen (ui/FieldOrder.h), and after
//   "신규" (button 0) the focus in the field the window chose or else in its first field, so the
//   operator can type the new entry at once.
//
// Building a window on it:
//   1. Derive from ListEditorWindow; keep SQL, decisions and message texts in a logic class that
//      the window only binds (tests drive the logic without widgets).
//   2. In the constructor: setSizeTwips(...); list()->setColumns({{"단말기코드", 2000}, ...});
//      the editor's widgets (SelectAllLineEdit, DateBox, TimeBox, ...); buttons()->add(0, "신규")
//      for each index; buttons()->setRights(...) where the window needs another right or has its
//      own refusal text; then a layout of the window's panels, list() and buttons()->row(...).
//   3. Fill the list (list()->load(query) or appendRow), SortFilledRows where the window sorts
//      after filling, list()->setCurrentRow(0), and rowToFields for the empty list.
//   4. Override runButton (switch on the index: 0 new, 1 search, 2 save, 3 Excel, 4 delete,
//      5 close -> closeWindow()) and rowToFields.
//   5. Register it by its system name in its .cpp: CHRONAL_REGISTER_WINDOW(MyWindow, "frm…",
//      core::WindowKind::…) (core/WindowRegistry.h). A class registered under two names takes
//      the name in its constructor (MyWindow(const QString& systemName)) and passes it on here.
#include "ui/ButtonArray.h"
#include "ui/ListGrid.h"

#include <QWidget>

namespace ui {

class ListEditorWindow : public QWidget {
    Q_OBJECT
public:
    // The buttons' usual indexes in the editor windows.
    enum EditorButton { New = 0, Search = 1, Save = 2, Excel = 3, Delete = 4, Close = 5 };
    // The caption of the new button, where button 0 is one.
    static constexpr const char16_t* kNewCaption = u"신규";

    // systemName: the name the window was opened by (its objectName); may stay empty when the
    // registry names it.
    explicit ListEditorWindow(const QString& systemName = QString(), QWidget* parent = nullptr);

    ListGrid* list() const { return list_; }
    ButtonArray* buttons() const { return buttons_; }

    // The owner name under which this window claims terminal links for a job (owner text, e.g.
    // "frm사용자등록2등록환경"; empty: the window's system name): unique to this window while it
    // lives, so two windows of one class never share a claim.
    QString ownerName(const QString& ownerText = QString()) const;

    // Closes the window, with its frame in the main window.
    void closeWindow();

protected:
    // The action of button index; the operator's right has been checked.
    virtual void runButton(int index) = 0;
    // The list's current row has changed (-1: no row).
    virtual void rowToFields(int row) { (void)row; }
    // The row-into-fields step for the current row as it stands (-1 when there is none), also
    // when it has not changed: after a list, a save answered No, a delete.
    void showCurrentRow() { rowToFields(list_->currentRow()); }

    // The window's size in twips: its outer size, frame and caption included, as the main
    // window shows it.
    void setSizeTwips(int width, int height);
    // The window's size in twips where its design gives the area inside the frame.
    void setClientSizeTwips(int width, int height);
    void changeEvent(QEvent* event) override;

private:
    void focusNewEntry();
    ListGrid* list_;
    ButtonArray* buttons_;
};

} // namespace ui

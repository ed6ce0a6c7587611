#pragma once
// The operator accounts window (system name frm사용자코드): the list of accounts, the fields of
// the current one and the command buttons. It only binds widgets to OperatorAccounts.
#include "shell/OperatorAccounts.h"

#include <QWidget>

class QRadioButton;
class QTableWidget;

namespace ui {
class CommandButton;
class SelectAllLineEdit;
}

namespace shell {

class OperatorAccountsWindow : public QWidget {
    Q_OBJECT
public:
    explicit OperatorAccountsWindow(QWidget* parent = nullptr);

    // The command buttons by their index: 0 new, 2 save, 3 Excel list, 4 delete, 5 close.
    ui::CommandButton* button(int index) const;
    QTableWidget* list() const { return list_; }
    ui::SelectAllLineEdit* field(int index) const;
    QRadioButton* gradeOption(int index) const;

    void ListOperatorRows();
    void ShowOperatorRow();
    void ClearOperatorFields();
    // The action of a command button (what its left-button release runs).
    void runButton(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void appendRow(const OperatorRow& row);
    void setRow(int r, const OperatorRow& row);
    int selectedOption() const;
    void save();
    void remove();

    OperatorAccounts accounts_;
    QTableWidget* list_;
    ui::SelectAllLineEdit* fields_[3];
    QRadioButton* grades_[3];
    ui::CommandButton* buttons_[6] = {};
};

} // namespace shell

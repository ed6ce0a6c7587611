#pragma once
// frm퇴직자관리, the retiree window ("퇴직자관리"): the list of retirees, a user with a leaving date
// and a reason to retire, and the buttons: 2 retire, 3 the Excel list, 5 close, 7 the retiree
// history report. It only binds widgets to RetireeRegister.
#include "reports/RetireeRegister.h"
#include "ui/ListEditorWindow.h"

class QComboBox;

namespace ui {
class DateBox;
class SelectAllLineEdit;
} // namespace ui

namespace reports {

class RetireeWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    enum RetireeButton { Retire = Save, Report = 7 };

    explicit RetireeWindow(QWidget* parent = nullptr);

    QComboBox* userList() const { return users_; }
    ui::DateBox* dateBox() const { return date_; }
    ui::SelectAllLineEdit* reasonField() const { return reason_; }

protected:
    void runButton(int index) override;

private:
    // The list and the users who may be retired, as the tables hold them; the row of card current.
    void listRetirees(const QString& card = QString());
    void retire();

    RetireeRegister logic_;
    QComboBox* users_ = nullptr;
    ui::DateBox* date_ = nullptr;
    ui::SelectAllLineEdit* reason_ = nullptr;
};

} // namespace reports

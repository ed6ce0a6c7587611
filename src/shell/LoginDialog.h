#pragma once
// The login dialog (system name frmPass_New) and the dialog that makes the first administrator
// of an installation without accounts. Both only bind widgets; the session decides.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class SelectAllLineEdit;
}

namespace shell {

class Session;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(Session* session, QWidget* parent = nullptr);

    ui::SelectAllLineEdit* codeField() const { return fields_[0]; }
    ui::SelectAllLineEdit* passwordField() const { return fields_[1]; }
    QComboBox* branchList() const { return branches_; }
    QPushButton* loginButton() const { return button_; }
    QLabel* label(const QString& objectName) const;

    // The login button's action.
    void tryLogin();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session* session_;
    QComboBox* branches_;
    ui::SelectAllLineEdit* fields_[2];
    QPushButton* button_;
    QLabel* loading_;
    int pressedKey_ = 0; // the Enter or Space key pressed in the dialog and not yet released
};

class FirstAdminDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstAdminDialog(QWidget* parent = nullptr);

    // 0 code, 1 name, 2 password, 3 the password again.
    ui::SelectAllLineEdit* field(int index) const { return fields_[index]; }
    QPushButton* saveButton() const { return save_; }

    // The save button's action: stores the administrator and closes, or shows what is wrong.
    void trySave();

private:
    ui::SelectAllLineEdit* fields_[4];
    QPushButton* save_;
};

} // namespace shell

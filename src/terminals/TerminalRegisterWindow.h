#pragma once
// frm단말기정보, the terminal register: a window of its own with the list of terminals, the
// editor of one, the toolbar (new, "자동등록", save, Excel, delete, close) and the connection test
// "연결Test". It only binds widgets: the register's rules live in TerminalRegister, the test in
// ConnectionTest.
#include "terminals/ConnectionTest.h"
#include "terminals/TerminalRegister.h"
#include "ui/ListEditorWindow.h"

#include <QTimer>

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace ui {
class ButtonArray;
class SelectAllLineEdit;
} // namespace ui

namespace terminals {

class TerminalRegisterWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    // The "자동등록" button's index in SScmdButton.
    static constexpr int kFinderButton = 6;

    explicit TerminalRegisterWindow(QWidget* parent = nullptr);
    ~TerminalRegisterWindow() override;

    // The list is read again (the LAN finder starts this after registering terminals).
    QTimer tmrSelect;
    void tmrSelect_Timer();

    // --- For the window's users and tests ---------------------------------------------------
    ui::ButtonArray* testButtons() const { return rmt_; }
    ConnectionTest& connectionTest() { return test_; }
    TermEntry entry() const;
    void showEntry(const TermEntry& e);
    QLineEdit* field(int index) const; // txtField(0..4)
    QSpinBox* deviceBox() const { return deviceNo_; }
    QButtonGroup* kindOptions() const { return kind_; }
    QButtonGroup* linkOptions() const { return link_; }
    QButtonGroup* useOptions() const { return use_; }
    QWidget* connectingNotice() const;

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The parts the constructor lays out, top to bottom: the editor panel (its fields, the option
    // groups of kind, link type and use, the address controls, then its two halves), the list,
    // and the panel of buttons below it.
    QFrame* buildEditor(const RegisterFace& face);
    void buildFields();
    QHBoxLayout* buildKindRow();
    QHBoxLayout* buildLinkRow();
    QGridLayout* buildUseGrid(const RegisterFace& face);
    void buildAddressControls();
    QGridLayout* buildEditorLeft(QHBoxLayout* kindRow, QHBoxLayout* linkRow);
    QGridLayout* buildEditorRight(QGridLayout* useGrid);
    void buildList();
    QFrame* buildButtons();

    void TermListLoad();
    void applyLayout(int linkType);
    void save();
    void deleteSelected();
    void openFinder();
    void stepComPort(int by);
    void focusField(TerminalRegister::Focus focus);

    TerminalRegister reg_;
    ConnectionTest test_;
    ui::ButtonArray* rmt_ = nullptr;
    ui::SelectAllLineEdit* fields_[5] = {};
    QSpinBox* deviceNo_ = nullptr;
    QButtonGroup* kind_ = nullptr;
    QButtonGroup* link_ = nullptr;
    QButtonGroup* use_ = nullptr;
    QLabel* comLabel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLabel* tcpLabel_ = nullptr;
    QWidget* upDown_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace terminals

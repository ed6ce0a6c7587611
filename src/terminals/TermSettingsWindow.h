#pragma once
// frm단말기환경2, the settings page of the ASCII-family terminals: the settings of one terminal
// above, the list of terminals with a settings row below, and the button bar (save, close and
// the five jobs of the settings exchange). It only binds widgets to TermSettingsPage.
#include "terminals/TermSettingsPage.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListEditorWindow.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace terminals {

// A time box of hours and minutes ("HH:mm"), or no value, which reads " ".
class HourMinuteBox : public ui::ValueBox {
    Q_OBJECT
public:
    explicit HourMinuteBox(QWidget* parent = nullptr);

protected:
    QString fullForm(const QString& text) const override;
};

class TermSettingsWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    // SScmdButton: 0 save, 1 close, 2 to 6 the jobs "CfgWrite" … "TimeRead".
    enum PageButton { SaveButton = 0, CloseButton = 1, FirstJobButton = 2, LastJobButton = 6 };

    explicit TermSettingsWindow(QWidget* parent = nullptr);

    // What the controls hold, and the controls set from values (the mode entries rebuilt from
    // the names first).
    TermCfgValues values() const;
    void showValues(const TermCfgValues& v);

    // --- For tests ------------------------------------------------------------------------
    QLineEdit* adminBox(int index) const { return mCard_[index]; }
    QComboBox* currentModeList() const { return currMode_; }
    QComboBox* relayList(int door) const { return door == 1 ? r1Type_ : r2Type_; }
    QComboBox* cardFingerList() const { return cardFng_; }
    QLineEdit* menuBox(int index) const;
    HourMinuteBox* timeBox(int index) const { return index >= 0 && index < 20 ? times_[index] : nullptr; }
    // The option groups by name: "optSig", "optReadType", "optReadTime", "OptCardRead",
    // "OptSch", "OptAlarm", "optNAND".
    QButtonGroup* options(const QString& name) const;

    void TermListView();

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;
    void showEvent(QShowEvent* event) override;

private:
    QString currentCode() const;

    QLineEdit* mCard_[2] = {};
    QSpinBox* compCode_ = nullptr;
    QSpinBox* deviceId_ = nullptr;
    QComboBox* currMode_ = nullptr;
    QComboBox* r1Type_ = nullptr;
    QComboBox* r2Type_ = nullptr;
    QComboBox* cardFng_ = nullptr;
    QSpinBox* r1Time_ = nullptr;
    QSpinBox* r2Time_ = nullptr;
    QLineEdit* menu_[10] = {};
    HourMinuteBox* times_[20] = {};
    QSpinBox* prxKpId_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QButtonGroup* sig_ = nullptr;
    QButtonGroup* readType_ = nullptr;
    QButtonGroup* readTime_ = nullptr;
    QButtonGroup* cardRead_ = nullptr;
    QButtonGroup* sch_ = nullptr;
    QButtonGroup* alarm_ = nullptr;
    QButtonGroup* nand_ = nullptr;
    bool centred_ = false;
};

} // namespace terminals

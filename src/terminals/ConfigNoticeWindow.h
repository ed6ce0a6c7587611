#pragma once
// The notice window of a configuration read-back (system name frmCfg확인): a frameless panel that
// shows the settings a TRM-2700 terminal returned to "CFG_RD" and its firmware version. It only
// displays; nothing of it is saved or sent. It closes with its button, or by itself 30 seconds
// after it was made (tmrEnd), even when a second read-back filled it again meanwhile.
//
// Its controls keep the names the read-back fills (txtMCard(0), optSig(1), DTPTime(7), ...), so
// that a reader finds each field by name.
#include "link/SettingsExchange.h"

#include <QMap>
#include <QTimer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class ButtonArray;
}

namespace terminals {

class ConfigNoticeWindow : public QWidget, public links::ConfigNoticeView {
    Q_OBJECT
public:
    explicit ConfigNoticeWindow(QWidget* parent = nullptr);

    // ConfigNoticeView
    void showConfig(const QString& terminalLine, const proto::DecodedConfig& config) override;
    void setVersionLine(const QString& text) override;

    // The end 30 seconds after loading.
    void tmrEnd_Timer();
    QTimer tmrEnd;

    QString lineText(int index) const;
    // The selected option of a group (optSig, optReadType, ...), -1 when none is.
    int option(const QString& group) const;
    ui::ButtonArray* buttons() const { return buttons_; }

private:
    QLineEdit* textBox(const QString& name);
    QButtonGroup* optionGroup(const QString& name, const QStringList& captions, QWidget** row);
    QComboBox* relayBox(const QString& name);
    void select(const QString& group, const std::optional<int>& value);

    QLabel* ctTextMess_[3] = {};
    ui::ButtonArray* buttons_;
    QMap<QString, QButtonGroup*> groups_;
};

} // namespace terminals

#pragma once
// frmFinder, the LAN finder ("자동등록" of the terminal register): a window of its own with the
// list of found terminals, the settings of the chosen one (display only), the search and the
// registration buttons and four notes. It only binds widgets to LanFinder.
#include "terminals/LanFinder.h"

#include <QTimer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace terminals {

class FinderWindow : public QWidget {
    Q_OBJECT
public:
    explicit FinderWindow(QWidget* parent = nullptr);
    ~FinderWindow() override;

    // Closes the window after a request could not be sent.
    QTimer tmrEnd;
    void tmrEnd_Timer();

    // --- For tests ------------------------------------------------------------------------------
    LanFinder& finder() { return finder_; }
    QListWidget* list() const { return list_; }
    QLineEdit* box(const QString& name) const; // txtID, txtIP, txtPort, txtLocalIP, ...
    QButtonGroup* modeOptions() const { return mode_; }
    QCheckBox* dhcpBox() const { return dhcp_; }
    QPushButton* searchButton() const { return search_; }  // Command2
    QPushButton* oneSaveButton() const { return oneSave_; } // cmdOneSave
    QPushButton* allSaveButton() const { return allSave_; } // cmdAllSave

protected:
    void changeEvent(QEvent* event) override;

private:
    void showLines();
    void showBoxes();
    void showSelection(int row);

    LanFinder finder_;
    QListWidget* list_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* ip_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* localIp_ = nullptr;
    QLineEdit* subnet_ = nullptr;
    QLineEdit* gateway_ = nullptr;
    QButtonGroup* mode_ = nullptr;
    QCheckBox* dhcp_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* oneSave_ = nullptr;
    QPushButton* allSave_ = nullptr;
};

} // namespace terminals

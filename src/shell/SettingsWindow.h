#pragma once
// The program settings window (system name frm환경자료, caption "프로그램 환경설정"): binds
// the settings fields, the folder picker, the action buttons and the shortcut buttons to
// ProgramSettings.
#include "shell/ProgramSettings.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLineEdit;
class QListView;
class QSpinBox;
class QTreeView;

namespace ui {
class CommandButton;
}

namespace shell {

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // The values as the fields hold them now.
    SettingsValues values() const;

    // Action buttons: 0 save, 1 close, 2 Backup.
    void SScmdButton_Click(int index);
    void shortcutClick(int index);

    QLineEdit* txtField(int index) const { return fields_[index]; }
    QButtonGroup* timeUnit() const { return timeUnit_; }
    QButtonGroup* deleteAfterRead() const { return deleteAfterRead_; }
    QButtonGroup* keepCorrections() const { return keepCorrections_; }
    QButtonGroup* earlyArrival() const { return earlyArrival_; }
    QButtonGroup* monthRange() const { return monthRange_; }
    QButtonGroup* upgradeFlag() const { return upgradeFlag_; }
    QComboBox* scanner() const { return scanner_; }
    QComboBox* roster() const { return roster_; }
    QSpinBox* bannerTime() const { return banner_; }
    QFrame* folderPicker() const { return picker_; }
    QWidget* earlyArrivalRow() const { return earlyRow_; }
    QWidget* upgradeRow() const { return upgradeRow_; }

    // The folder picker: "..." shows it, "확  인" takes its folder, "취  소" hides it.
    void showFolderPicker();
    void acceptFolder();
    void chooseFolder(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fill(const SettingsValues& v);
    QWidget* optionRow(QButtonGroup*& group, const QStringList& captions);

    QLineEdit* fields_[3];
    QButtonGroup* timeUnit_ = nullptr;
    QButtonGroup* deleteAfterRead_ = nullptr;
    QButtonGroup* keepCorrections_ = nullptr;
    QButtonGroup* earlyArrival_ = nullptr;
    QButtonGroup* monthRange_ = nullptr;
    QButtonGroup* upgradeFlag_ = nullptr;
    QComboBox* scanner_;
    QComboBox* roster_;
    QSpinBox* banner_;
    QWidget* earlyRow_ = nullptr;
    QWidget* upgradeRow_ = nullptr;
    int loadedRoster_ = 0;

    QFrame* picker_;
    QComboBox* drives_;
    QTreeView* folders_;
    QListView* files_;
    QFileSystemModel* folderModel_;
    QFileSystemModel* fileModel_;
    QString pickedFolder_;
};

} // namespace shell

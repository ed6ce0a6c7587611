#pragma once
// The about window (system name frm프로그램정보) and the version notes (system name frmUpgrade).
// Both are modal and only display.
#include <QDialog>

class QLabel;
class QListWidget;

namespace ui {
class CommandButton;
}

namespace shell {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    // Labels 0 to 5 (1 carries no text).
    QLabel* label(int index) const { return labels_[index]; }
    ui::CommandButton* closeButton() const { return button_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* labels_[6];
    ui::CommandButton* button_;
};

class VersionNotesWindow : public QDialog {
    Q_OBJECT
public:
    explicit VersionNotesWindow(QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    ui::CommandButton* closeButton() const { return button_; }

    // Fills the list with the notes and selects the first line.
    void FillVersionNotes();
    // Closing, whatever its cause, removes the marker file of the notes.
    void done(int result) override;

private:
    QListWidget* list_;
    ui::CommandButton* button_;
};

} // namespace shell

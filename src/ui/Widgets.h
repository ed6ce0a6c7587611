#pragma once
// Small widgets and window helpers that every window of the program shares.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

// Screen size of a length in twips (15 twips to a pixel): the design sizes of the windows.
int twipsToPixels(int twips);

// A modal dialog with a fixed border, a title and a close box, without minimise and maximise.
void makeFixedDialog(QDialog* dialog);

// Site "00544" keeps every window at the top-left corner: called whenever a window is
// activated, it moves at that site the main window to the screen's corner, and a child window
// (its MDI frame) and a window of its own to the corner of the main window's work area.
void keepAtTopLeftOnSite(QWidget* window);

// A password field: what is typed shows as "*", one for each character.
void echoAsStars(QLineEdit* field);

// A text field that selects its whole text when it gets the focus, so typing replaces it.
class SelectAllLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A command button of the program's windows. Only a release of the left mouse button inside it
// acts (clicked); Enter and Space change only its look. Its text turns bold while it has the
// focus or the pointer, and takes the active title bar's colour while it is held down by the
// left mouse button, Space or Enter.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateLook();
    void setHeld(bool held);
    bool hovered_ = false;
    bool keyHeld_ = false;
};

} // namespace ui

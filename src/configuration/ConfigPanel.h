#pragma once
// The widgets of the configuration tab of frm사용자등록2: the settings that the PC keeps for the
// terminal (editable) beside the same settings as last read back from the terminal (the twins,
// named with "Term"), the labels ctTextLabel that the comparison colours, and the command row
// SScmdConfig. It only binds: a cfg::Side each way, the layout of a family, the colours; a
// button's release is handed on (released) with its place, the rest is ConfigTab's.
#include "configuration/ConfigTab.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace users {

class ConfigPanel : public QWidget, public ConfigView {
    Q_OBJECT
public:
    explicit ConfigPanel(QWidget* parent = nullptr);

    void applyLayout(const cfg::Layout& layout) override;
    cfg::Side edited() const override { return read(0); }
    void setEdited(const cfg::Side& side) override { write(0, side); }
    cfg::Side readBack() const override { return read(1); }
    void setReadBack(const cfg::Side& side) override { write(1, side); }
    void setLabelColours(const QMap<int, QColor>& colours) override;

    // ctTextLabel(n), SScmdConfig(index), chk광고 (0) and its twin (1).
    QLabel* label(int n) const { return labels_.value(n); }
    QPushButton* command(int index) const { return buttons_[std::size_t(index)]; }
    QCheckBox* advertBox(int side) const;
    QColor labelColour(int n) const;

signals:
    // The release of a command button: index, mouse button (1 left, 2 right, 4 middle), the
    // pointer in the button's coordinates, the button's size.
    void released(int index, int button, int x, int y, int width, int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls;
    struct Builder; // the parts that build() lays out, one per group of rows
    cfg::Side read(int side) const;
    void write(int side, const cfg::Side& s);
    void build();
    // A setting's label and its twin on the terminal's side alike.
    void showLabel(int n, bool shown);
    void captionLabel(int n, const QString& text);

    std::array<Controls*, 2> side_{};
    QMap<int, QLabel*> labels_;
    QMap<int, QLabel*> twinLabels_;
    std::array<QPushButton*, 5> buttons_{};
    cfg::Layout layout_;
};

} // namespace users

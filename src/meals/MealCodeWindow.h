#pragma once
// The meal code editor (system name frm식사코드): the list of meal codes, the fields of one, the
// meal terminals for reference on the right, and the button row. It only binds widgets to
// MealCodeEditor.
#include "meals/MealCodes.h"
#include "ui/ListEditorWindow.h"

class QRadioButton;

namespace ui {
class SelectAllLineEdit;
class TimeBox;
} // namespace ui

namespace meals {

class MealCodeWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    explicit MealCodeWindow(QWidget* parent = nullptr);

    // The meal terminal list VSFGSub.
    ui::ListGrid* terminals() const { return terminals_; }
    ui::SelectAllLineEdit* codeField() const { return code_; }
    QRadioButton* option(int index) const { return options_[index]; }
    ui::TimeBox* timeBox(int index) const { return times_[index]; }
    ui::SelectAllLineEdit* priceBox() const { return price_; }
    const MealCodeEditor& logic() const { return logic_; }

    void ListMealCodes(bool search);
    void ListMealTerminals();
    void ShowMealCodeRow();
    void ClearMealCodeFields();
    void SaveMealCode();

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void deleteMealCode();
    MealCodeFields fields() const;
    // Where the list shows the pair, -1 when it does not.
    int rowOfPair(const QString& code, const QString& kind) const;

    MealCodeEditor logic_;
    ui::ListGrid* terminals_;
    ui::SelectAllLineEdit* code_;
    QRadioButton* options_[5] = {};
    ui::TimeBox* times_[2] = {};
    ui::SelectAllLineEdit* price_;
};

} // namespace meals

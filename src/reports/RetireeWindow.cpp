/*
 * Binds the retiree window's widgets to its RetireeRegister: a list of retirees, the user to
 * retire, a leaving date, a reason and four buttons. listRetirees refills both the list and the
 * user choice from the register. retire passes the chosen entry, date and reason to the register,
 * and only after a successful retirement clears the reason and reloads with the new retiree
 * current. runButton sends each button index to its action.
 */
#include "reports/RetireeWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "ui/DateTimeBoxes.h"
#include "ui/InputLength.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(reports::RetireeWindow, "frm퇴직자관리")

namespace reports {

RetireeWindow::RetireeWindow(QWidget* parent)
    : ui::ListEditorWindow(kRetireeWindow, parent), users_(new QComboBox(this)), date_(new ui::DateBox(this)),
      reason_(new ui::SelectAllLineEdit(this))
{
    setWindowTitle(kRetireeTitle);
    setSizeTwips(11400, 7200);

    const Qt::Alignment centre = Qt::AlignHCenter;
    list()->setColumns({ui::GridColumn{QStringLiteral("카드번호"), 1300, centre}.showing(ui::ValueKind::Card),
                        {QStringLiteral("사용자명"), 2200, Qt::AlignLeft},
                        ui::GridColumn{QStringLiteral("입사일자"), 1300, centre}.showing(ui::ValueKind::Date),
                        ui::GridColumn{QStringLiteral("퇴사일자"), 1300, centre}.showing(ui::ValueKind::Date),
                        {QStringLiteral("퇴사사유"), 4500, Qt::AlignLeft}});

    users_->setObjectName(QStringLiteral("cboField(0)"));
    date_->setObjectName(QStringLiteral("TDBDate(0)"));
    reason_->setObjectName(QStringLiteral("txtField(0)"));
    // The same 200 bytes that the register cuts the reason to.
    ui::setAnsiMaxLength(reason_, 200);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("사용자명"), this), 0, 0);
    fields->addWidget(users_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("퇴사일자"), this), 1, 0);
    fields->addWidget(date_, 1, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("퇴사사유"), this), 2, 0);
    fields->addWidget(reason_, 2, 1);
    fields->setColumnStretch(1, 1);

    buttons()->add(Retire, QStringLiteral("퇴직처리"));
    buttons()->add(Excel, QStringLiteral("엑셀"));
    buttons()->add(Report, QStringLiteral("퇴직자 근태조회"));
    buttons()->add(Close, QStringLiteral("닫기"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list(), 1);
    layout->addLayout(fields);
    layout->addLayout(buttons()->row({Report}, {Retire, Excel, Close}));

    date_->setDate(core::now().date());
    listRetirees();
}

void RetireeWindow::listRetirees(const QString& card)
{
    QList<QStringList> rows;
    int current = 0;
    for (const RetireeListRow& r : logic_.listRetirees()) {
        // Without a card, or with none matching, the first row stays current.
        if (r.card == card)
            current = int(rows.size());
        rows.append({r.card, r.name, r.issued, r.retired, r.reason});
    }
    list()->setRows(rows);
    list()->setCurrentRow(rows.isEmpty() ? -1 : current);
    // Refilled every time, so a user who was just retired leaves the choice, which lists only
    // users not in 퇴직자관리.
    users_->clear();
    users_->addItems(logic_.userEntries());
    users_->setCurrentIndex(users_->count() > 0 ? 0 : -1);
}

void RetireeWindow::retire()
{
    const QString entry = users_->currentText();
    // Every other outcome keeps the fields as entered; the register has already shown its message.
    if (logic_.retire(entry, date_->value(), reason_->text()) != RetireeRegister::Outcome::Retired)
        return;
    reason_->clear();
    // The entry's last 8 characters are the card, so the new retiree's row becomes current.
    listRetirees(entry.right(8));
}

void RetireeWindow::runButton(int index)
{
    switch (index) {
    case Retire:
        retire();
        break;
    case Excel:
        // The written path is not used here.
        logic_.exportList();
        break;
    case Report:
        RetireeRegister::openRetireeReport();
        break;
    case Close:
        closeWindow();
        break;
    default:
        break;
    }
}

} // namespace reports

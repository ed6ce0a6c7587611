/*
 * Builds the login dialog and the first-administrator dialog. Both collect field values and leave
 * the decision to the session or to the accounts module. The login dialog shows one of three logos
 * according to the edition. It shows a branch selector only in head-office mode. It handles Enter
 * and Space itself through an event filter that acts on key releases. After a successful login it
 * hides its inputs, paints a loading line and accepts. The first-administrator dialog passes its
 * four fields to the accounts module and closes only on success.
 */
#include "shell/LoginDialog.h"

#include "core/Database.h"
#include "core/State.h"
#include "core/Version.h"
#include "shell/OperatorAccounts.h"
#include "shell/Session.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace shell {

namespace {

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// An edition logo: the edition's name set large in its own colour.
QLabel* logo(const QString& name, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(20);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

LoginDialog::LoginDialog(Session* session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmPass_New"));
    setWindowTitle(QStringLiteral("사용자확인"));
    ui::makeFixedDialog(this);
    const auto& g = core::G();

    auto* logos = new QHBoxLayout;
    const QString& edition = g.gEditionName;
    // The three logos are built together; exactly one is visible. For example, edition "QELM"
    // shows only the first. "WEX" shows only the second. Any other value, including an empty name,
    // shows only the third.
    QLabel* qelm = logo(QStringLiteral("Image_QELM"), QStringLiteral("VelmoraQELM"), QColor(0, 102, 153), this);
    QLabel* wex = logo(QStringLiteral("Image_WEX"), QStringLiteral("VelmoraWEX"), QColor(153, 51, 0), this);
    QLabel* voran = logo(QStringLiteral("Image_VORAN"), QStringLiteral("Chronal3"), QColor(0, 51, 153), this);
    qelm->setVisible(edition == QLatin1String("QELM"));
    wex->setVisible(edition == QLatin1String("WEX"));
    voran->setVisible(edition != QLatin1String("QELM") && edition != QLatin1String("WEX"));
    logos->addWidget(qelm);
    logos->addWidget(wex);
    logos->addWidget(voran);

    auto* grid = new QGridLayout;
    auto* branchLabel = new QLabel(QStringLiteral("지 사 명"), this);
    branchLabel->setObjectName(QStringLiteral("ctTextLabel(2)"));
    branches_ = new QComboBox(this);
    branches_->setObjectName(QStringLiteral("cboComp"));
    branches_->setEditable(false);
    grid->addWidget(branchLabel, 0, 0);
    grid->addWidget(branches_, 0, 1);
    const QString captions[2] = {QStringLiteral("사용자코드"), QStringLiteral("비밀번호")};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(captions[i], this);
        l->setObjectName(QStringLiteral("ctTextLabel(%1)").arg(i));
        // Both fields take at most 10 characters. The event filter lets the dialog turn Enter on a
        // field into a move to the next control.
        fields_[i] = new ui::SelectAllLineEdit(this);
        fields_[i]->setObjectName(QStringLiteral("txtField(%1)").arg(i));
        fields_[i]->setMaxLength(10);
        fields_[i]->installEventFilter(this);
        grid->addWidget(l, i + 1, 0);
        grid->addWidget(fields_[i], i + 1, 1);
    }
    // Only the second field, the password, echoes as stars.
    ui::echoAsStars(fields_[1]);

    button_ = new QPushButton(QStringLiteral("로그인"), this);
    button_->setObjectName(QStringLiteral("cmdSSButton"));
    // With auto-default off, Enter does not press the button through QDialog's default-button
    // handling. Enter is handled only by the event filter, on release.
    button_->setAutoDefault(false);
    button_->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, &LoginDialog::tryLogin);
    // The button spans rows 1 and 2 in column 2, beside both input fields.
    grid->addWidget(button_, 1, 2, 2, 1);

    loading_ = new QLabel(QStringLiteral("프로그램을 설정하고 있습니다."), this);
    loading_->setObjectName(QStringLiteral("lblLoad"));
    loading_->hide();
    auto* version = new QLabel(QStringLiteral("Chronal Suite  V ") + core::versionCode(), this);
    version->setObjectName(QStringLiteral("Label1"));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border: the dialog is not resized
    layout->addLayout(logos);
    layout->addLayout(grid);
    layout->addWidget(loading_);
    layout->addWidget(version, 0, Qt::AlignRight);

    // The tab order: code, password, login button.
    setTabOrder(fields_[0], fields_[1]);
    setTabOrder(fields_[1], button_);

    // Load: empty fields, nobody logged in, the branch row in head-office mode only.
    fields_[0]->clear();
    fields_[1]->clear();
    core::G().gOperatorGrade.clear();
    // Head-office mode means server mode with an office mode other than "Jisa". In branch mode the
    // branch row is hidden and the combo box stays empty.
    const bool headOffice = core::isServerMode() && g.gOfficeMode != QLatin1String("Jisa");
    branchLabel->setVisible(headOffice);
    branches_->setVisible(headOffice);
    if (headOffice) {
        branches_->clear();
        branches_->addItems(Session::branchChoices());
        branches_->setCurrentIndex(0);
    }
    fields_[0]->setFocus();
}

QLabel* LoginDialog::label(const QString& objectName) const { return findChild<QLabel*>(objectName); }

void LoginDialog::tryLogin()
{
    // A hidden, empty combo box reports index -1; qMax turns that into branch 0.
    const int branch = qMax(0, branches_->currentIndex());
    // A null session counts as a failed login. A failure leaves the dialog open and returns focus
    // to the code field.
    if (!session_ || !session_->login(fields_[0]->text(), fields_[1]->text(), branch)) {
        fields_[0]->setFocus();
        return;
    }
    // The pattern matches the labels for both fields and the branch label. Hiding them together
    // with the inputs and the button leaves only the logos, the loading line and the version.
    for (QLabel* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^ctTextLabel"))))
        l->hide();
    fields_[0]->hide();
    fields_[1]->hide();
    button_->hide();
    loading_->show();
    // repaint paints at once rather than waiting for the event loop, so the loading line is drawn
    // before accept hides the dialog.
    repaint();
    accept();
}

// The session is told the dialog has closed after the base class has set the result. This happens
// whether the login succeeded or the dialog was closed another way.
void LoginDialog::done(int result)
{
    QDialog::done(result);
    if (session_)
        session_->loginDialogClosed();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses and releases are examined. Enter is handled on any watched widget, Space
    // only on the login button; other keys pass through unchanged.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = isEnter(key->key());
    if (!enter && !(watched == button_ && key->key() == Qt::Key_Space))
        return QDialog::eventFilter(watched, event);
    // A release acts only after its own press in this dialog: the release of an Enter that
    // closed a message box before (the box acts on the press) does nothing here.
    if (event->type() == QEvent::KeyPress) {
        // Auto-repeat presses are swallowed without replacing the recorded key, so holding Enter
        // still leads to a single action on release.
        if (!key->isAutoRepeat())
            pressedKey_ = key->key();
        return true;
    }
    // A release whose press was not recorded here is swallowed without acting. For example, Enter
    // pressed in a message box and released after it closed does nothing.
    if (key->isAutoRepeat() || pressedKey_ != key->key())
        return true;
    // Clearing the record means a second release of the same key without a new press does nothing.
    pressedKey_ = 0;
    if (watched == button_)
        button_->click(); // Enter or Space released on the button acts as a click
    else
        focusNextChild(); // Enter in a text field moves on as Tab would
    return true;
}

// Swallowing Esc keeps QDialog from rejecting. Swallowing Enter that reaches the dialog itself
// keeps it from pressing a default button.
void LoginDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc has no function; the close box closes the dialog.
    if (event->key() == Qt::Key_Escape || isEnter(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

FirstAdminDialog::FirstAdminDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstAdminDialog"));
    setWindowTitle(QStringLiteral("관리자 등록"));
    ui::makeFixedDialog(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("등록된 사용자가 없습니다. 프로그램 관리자를 등록하십시오."), this));
    auto* grid = new QGridLayout;
    const QString captions[4] = {QStringLiteral("사용자코드"), QStringLiteral("사용자성명"), QStringLiteral("비밀번호"),
                                 QStringLiteral("비밀번호 확인")};
    // Maximum lengths by field: code 10, name 20, password and its repeat 10 each.
    const int limits[4] = {10, 20, 10, 10};
    for (int i = 0; i < 4; ++i) {
        fields_[i] = new ui::SelectAllLineEdit(this);
        fields_[i]->setObjectName(QStringLiteral("txtField(%1)").arg(i));
        fields_[i]->setMaxLength(limits[i]);
        // Fields 2 and 3, the password and its repeat, echo as stars.
        if (i >= 2)
            ui::echoAsStars(fields_[i]);
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    layout->addLayout(grid);
    save_ = new QPushButton(QStringLiteral("등록"), this);
    save_->setObjectName(QStringLiteral("cmdSave"));
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(save_, &QPushButton::clicked, this, &FirstAdminDialog::trySave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save_);
    row->addWidget(cancel);
    layout->addLayout(row);
}

void FirstAdminDialog::trySave()
{
    // All four texts go to the accounts module, which decides whether they are acceptable. The
    // dialog is accepted only on a true result; otherwise focus returns to the code field.
    if (OperatorAccounts::createFirstAdministrator(fields_[0]->text(), fields_[1]->text(), fields_[2]->text(),
                                                   fields_[3]->text())) {
        accept();
        return;
    }
    fields_[0]->setFocus();
}

} // namespace shell

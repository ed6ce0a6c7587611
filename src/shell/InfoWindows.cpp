/*
 * Builds two fixed, modal information dialogs that only display. The about dialog stacks six
 * labels over a confirm button, taking its texts from the current edition name. The notes dialog
 * fills a list from the version notes and removes the upgrade marker however it closes. Both close
 * through accept.
 */
#include "shell/InfoWindows.h"

#include "core/State.h"
#include "shell/About.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace shell {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm프로그램정보"));
    setWindowTitle(QStringLiteral("프로그램 정보"));
    ui::makeFixedDialog(this);
    const QString& edition = core::G().gEditionName;
    // The six texts in display order. The second entry is empty and its label is hidden, so the
    // index of each remaining label still matches its object name.
    const QString texts[6] = {aboutTitle(edition), QString(), aboutMachineLine(), QStringLiteral("프로그램 문의 :"),
                              aboutContact(edition), aboutNotice(edition)};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 6; ++i) {
        labels_[i] = new QLabel(texts[i], this);
        // Object names carry the array index, so ctTextLabel(0) is the title and ctTextLabel(5) is
        // the notice.
        labels_[i]->setObjectName(QStringLiteral("ctTextLabel(%1)").arg(i));
        if (i == 1)
            labels_[i]->hide();
        layout->addWidget(labels_[i]);
    }
    // Only the first label, the title, is bold; the others keep the dialog's font.
    QFont titleFont = labels_[0]->font();
    titleFont.setBold(true);
    labels_[0]->setFont(titleFont);
    button_ = new ui::CommandButton(QStringLiteral("확인"), this);
    button_->setObjectName(QStringLiteral("SScmdButton(0)"));
    connect(button_, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button_);
    layout->addLayout(row);
}

// Each time the dialog becomes the active window it is placed again, so it keeps its site position
// after being moved or reactivated.
void AboutWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

VersionNotesWindow::VersionNotesWindow(QWidget* parent) : QDialog(parent), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Chronal3 Upgrade 정보"));
    ui::makeFixedDialog(this);
    // A white window colour only shows when the background is auto-filled, so both settings are
    // needed.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    list_->setObjectName(QStringLiteral("List1"));
    QFont mono = list_->font();
    // A list of families to try in order, with a typewriter style hint behind them, so the notes
    // keep a fixed-width look where the first family is missing.
    mono.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("NanumGothic"),
                      QStringLiteral("monospace")});
    mono.setStyleHint(QFont::TypeWriter);
    list_->setFont(mono);
    button_ = new ui::CommandButton(QStringLiteral("닫기"), this);
    button_->setObjectName(QStringLiteral("SScmdButton(0)"));
    connect(button_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button_);
    layout->addLayout(row);
    resize(560, 400);
    // The list is filled during construction, so the dialog shows the notes as soon as it opens.
    FillVersionNotes();
}

void VersionNotesWindow::FillVersionNotes()
{
    list_->clear();
    list_->addItems(versionNotes());
    list_->setCurrentRow(0);
}

// Every close passes through done, whether by the button, Esc or the close box. The marker is
// removed before the base class hides the dialog and returns the result.
void VersionNotesWindow::done(int result)
{
    removeUpgradeMarker();
    QDialog::done(result);
}

} // namespace shell

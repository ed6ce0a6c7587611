/*
 * Builds the settings window from three parts: a panel of labelled setting rows, a panel of
 * shortcut buttons, and a row of action buttons. A folder picker floats over them. The constructor
 * reads the stored values with ProgramSettings::load and shows them through fill, and values()
 * reads the controls back into a SettingsValues. Save hands those values to ProgramSettings::save,
 * then refreshes the main window's caption and the home dashboard's banner timer. For the backup
 * path, "..." opens the picker, chooseFolder follows the chosen drive or folder, and acceptFolder
 * writes the folder into the field. The field's text is also tidied each time it loses focus.
 */
#include "shell/SettingsWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "ui/FieldOrder.h"
#include "ui/HostedWindow.h"
#include "shell/MainWindowLogic.h"
#include "shell/Session.h"
#include "ui/Widgets.h"
#include "shell/frmZMain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QSpinBox>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

// The registered name is the same one the constructor sets as the object name.
CHRONAL_REGISTER_WINDOW(shell::SettingsWindow, "frm환경자료")

namespace shell {

// drives_, folders_ and files_ take picker_ as their parent. This works only because the header
// declares picker_ before them, so it is built first; reordering those members would pass an
// unbuilt pointer.
SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent),
      scanner_(new QComboBox(this)),
      roster_(new QComboBox(this)),
      banner_(new QSpinBox(this)),
      picker_(new QFrame(this)),
      drives_(new QComboBox(picker_)),
      folders_(new QTreeView(picker_)),
      files_(new QListView(picker_)),
      folderModel_(new QFileSystemModel(this)),
      fileModel_(new QFileSystemModel(this))
{
    ui::keepTabOrderByPosition(this);
    setObjectName(QStringLiteral("frm환경자료"));
    setWindowTitle(QStringLiteral("프로그램 환경설정"));
    // The compact edition hides the early-arrival and upgrade rows, sizes the window differently,
    // widens the shortcut panel and places the picker higher.
    const bool compact = ProgramSettings::compactEdition();
    const SettingsValues loaded = ProgramSettings::load();

    auto* settings = new QFrame(this);
    settings->setFrameStyle(QFrame::StyledPanel);
    settings->setAutoFillBackground(true);
    QPalette pal = settings->palette();
    // Falls back to a fixed light grey when no program background colour is set.
    pal.setColor(QPalette::Window, core::G().gBackColor.isValid() ? core::G().gBackColor : QColor(233, 233, 233));
    settings->setPalette(pal);
    // Tight spacing: at the program's font the twelve rows and the shortcuts fill the design's
    // width and height.
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Puts the caption in column 0 and the control in column 1, then moves down one grid row.
    auto addRow = [&](const QString& label, QWidget* control) {
        auto* caption = new QLabel(label, settings);
        caption->setWordWrap(true);
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
        return control;
    };

    // Field 1 (the DB path) is read-only. Field 2 (the backup path) is watched by eventFilter so
    // it is tidied on focus-out.
    for (int i = 0; i < 3; ++i) {
        fields_[i] = new ui::SelectAllLineEdit(settings);
        fields_[i]->setObjectName(QStringLiteral("txtField(%1)").arg(i));
    }
    fields_[1]->setReadOnly(true);
    fields_[2]->installEventFilter(this);
    addRow(QStringLiteral("회 사 명"), fields_[0]);
    addRow(QStringLiteral("DB저장경로"), fields_[1]);
    // The backup field shares its grid cell with the "..." button that opens the folder picker.
    auto* backupRow = new QWidget(settings);
    auto* backupLayout = new QHBoxLayout(backupRow);
    backupLayout->setContentsMargins(0, 0, 0, 0);
    backupLayout->addWidget(fields_[2]);
    auto* browse = new ui::CommandButton(QStringLiteral("..."), backupRow);
    browse->setObjectName(QStringLiteral("cmdFolder"));
    browse->setFixedWidth(32);
    backupLayout->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &SettingsWindow::showFolderPicker);
    addRow(QStringLiteral("Backup 저장경로"), backupRow);

    // In each option row, a radio button's id is its caption's position. fill checks the button
    // whose id is the stored value, and values() stores the checked id.
    addRow(QStringLiteral("근태시간설정"),
           optionRow(timeUnit_, {QStringLiteral("10분단위"), QStringLiteral("30분단위"), ProgramSettings::thirdUnitCaption()}));
    addRow(QStringLiteral("신호삭제 방법"), optionRow(deleteAfterRead_, {QStringLiteral("사용자삭제"), QStringLiteral("자동삭제")}));
    scanner_->setObjectName(QStringLiteral("cboScanner"));
    addRow(QStringLiteral("지문입력기"), scanner_);
    roster_->setObjectName(QStringLiteral("cboRoster"));
    // The number of roster captions sets the range of stored roster values that fill can show.
    roster_->addItems(ProgramSettings::rosterCaptions());
    // The list opens as wide as its entries; closed it takes the panel's width.
    roster_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    roster_->setMinimumContentsLength(10);
    addRow(QStringLiteral("근태계산 방식"), roster_);
    addRow(QStringLiteral("근태수정자료 저장"), optionRow(keepCorrections_, {QStringLiteral("저장안함"), QStringLiteral("저장함")}));
    // These two rows are placed by hand rather than through addRow so their labels stay in scope.
    // The compact edition then hides labels and rows together.
    earlyRow_ = optionRow(earlyArrival_, {QStringLiteral("사용안함"), QStringLiteral("사용함")});
    auto* earlyLabel = new QLabel(QStringLiteral("조기출근 사용"), settings);
    grid->addWidget(earlyLabel, row, 0);
    grid->addWidget(earlyRow_, row++, 1);
    addRow(QStringLiteral("일자범위 설정"), optionRow(monthRange_, {QStringLiteral("1일"), QStringLiteral("1개월")}));
    upgradeRow_ = optionRow(upgradeFlag_, {QStringLiteral("사용안함"), QStringLiteral("사용함")});
    auto* upgradeLabel = new QLabel(QStringLiteral("자동 Upgrade"), settings);
    grid->addWidget(upgradeLabel, row, 0);
    grid->addWidget(upgradeRow_, row++, 1);
    banner_->setObjectName(QStringLiteral("txtBannerTime"));
    // A stored value outside 1 to 60 is clamped by the spin box when fill sets it.
    banner_->setRange(1, 60);
    addRow(QStringLiteral("* 배경이미지 전환 시간 (초)"), banner_);
    if (compact) {
        for (QWidget* w : {static_cast<QWidget*>(earlyLabel), earlyRow_, static_cast<QWidget*>(upgradeLabel), upgradeRow_})
            w->hide();
    }

    // Shortcuts to the code windows.
    auto* shortcuts = new QFrame(this);
    shortcuts->setFrameStyle(QFrame::StyledPanel);
    auto* sgrid = new QGridLayout(shortcuts);
    sgrid->setContentsMargins(6, 6, 6, 6);
    sgrid->setSpacing(4);
    const QList<Shortcut>& list = ProgramSettings::shortcuts();
    // Each shortcut gets a label and a "등록" button. The lambda keeps only the index, and
    // shortcutClick looks the entry up again.
    for (int i = 0; i < list.size(); ++i) {
        sgrid->addWidget(new QLabel(list[i].label, shortcuts), i, 0);
        auto* b = new ui::CommandButton(QStringLiteral("등록"), shortcuts);
        b->setObjectName(QStringLiteral("cmdShortcut(%1)").arg(i));
        b->setFixedWidth(twipsToPixels(660));
        connect(b, &QPushButton::clicked, this, [this, i] { shortcutClick(i); });
        sgrid->addWidget(b, i, 1);
    }

    // Action buttons.
    auto* actions = new QHBoxLayout;
    // captions is indexed by button index. The loop order 2, 0, 1 lays the buttons out right of
    // the stretch as Backup, save, close, while each object name and click still carries its own
    // index.
    const QStringList captions = {QStringLiteral("저  장"), QStringLiteral("닫  기"), QStringLiteral("Backup")};
    actions->addStretch();
    for (int i : {2, 0, 1}) {
        auto* b = new ui::CommandButton(captions[i], this);
        b->setObjectName(QStringLiteral("SScmdButton(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { SScmdButton_Click(i); });
        actions->addWidget(b);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(settings, 3);
    // The settings panel takes three parts of the width and the shortcuts one, or two in the
    // compact edition.
    top->addWidget(shortcuts, compact ? 2 : 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(top);
    outer->addLayout(actions);

    // The folder picker: drives (mounted volumes), folders, the files of the chosen folder.
    picker_->setObjectName(QStringLiteral("fraFolder"));
    picker_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    picker_->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(picker_);
    pl->addWidget(drives_);
    // Only valid, ready volumes are listed. Filling happens before currentTextChanged is
    // connected, so construction does not call chooseFolder.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives_->addItem(volume.rootPath());
    // The folder tree shows only directories, without "." and "..", and only its name column.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folderModel_->setRootPath(QStringLiteral("/"));
    folders_->setModel(folderModel_);
    for (int c = 1; c < folderModel_->columnCount(); ++c)
        folders_->hideColumn(c);
    folders_->header()->hide();
    // The file list shows plain files. Its root is set by chooseFolder.
    fileModel_->setFilter(QDir::Files);
    files_->setModel(fileModel_);
    auto* lists = new QHBoxLayout;
    lists->addWidget(folders_);
    lists->addWidget(files_);
    pl->addLayout(lists);
    auto* pickButtons = new QHBoxLayout;
    auto* ok = new ui::CommandButton(QStringLiteral("확  인"), picker_);
    auto* cancel = new ui::CommandButton(QStringLiteral("취  소"), picker_);
    pickButtons->addStretch();
    pickButtons->addWidget(ok);
    pickButtons->addWidget(cancel);
    pl->addLayout(pickButtons);
    connect(ok, &QPushButton::clicked, this, &SettingsWindow::acceptFolder);
    // Cancel only hides the picker; the backup field and pickedFolder_ are left as they were.
    connect(cancel, &QPushButton::clicked, picker_, &QWidget::hide);
    connect(drives_, &QComboBox::currentTextChanged, this, &SettingsWindow::chooseFolder);
    connect(folders_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { chooseFolder(folderModel_->filePath(index)); });
    picker_->hide();

    // The window size and the picker's position and size are all derived through twipsToPixels,
    // with separate values per edition.
    const QSize twips = compact ? QSize(12690, 5955) : QSize(7875, 6405);
    resize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    picker_->setGeometry(twipsToPixels(2760), twipsToPixels(compact ? 1020 : 1560), twipsToPixels(4800),
                         twipsToPixels(3600));
    // Runs last because it needs every button group and combo box to exist.
    fill(loaded);
}

// Writes the new group through the reference, so the member pointer the caller passed is set. The
// group belongs to the row widget.
QWidget* SettingsWindow::optionRow(QButtonGroup*& group, const QStringList& captions)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    group = new QButtonGroup(row);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], row);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch();
    return row;
}

void SettingsWindow::fill(const SettingsValues& v)
{
    fields_[0]->setText(v.companyName);
    fields_[1]->setText(v.dbSavePath);
    fields_[2]->setText(v.backupPath);
    timeUnit_->button(v.timeUnitOption)->setChecked(true);
    deleteAfterRead_->button(v.deleteAfterRead)->setChecked(true);
    // The scanner choices depend on the stored scanner value, and each item keeps its value as
    // data. If that value is not among the choices, findData yields -1 and nothing is selected.
    for (const ScannerChoice& c : ProgramSettings::scannerChoices(v.fingerScanner))
        scanner_->addItem(c.caption, c.value);
    scanner_->setCurrentIndex(scanner_->findData(v.fingerScanner));
    // Out-of-range stored values leave the combo unselected while loadedRoster_ keeps them. For
    // example, 7 with five captions shows nothing, and values() still writes back 7.
    loadedRoster_ = v.rosterCondition;
    roster_->setCurrentIndex(v.rosterCondition >= 0 && v.rosterCondition < roster_->count() ? v.rosterCondition : -1);
    keepCorrections_->button(v.keepCorrections)->setChecked(true);
    earlyArrival_->button(v.earlyArrival)->setChecked(true);
    monthRange_->button(v.monthRange)->setChecked(true);
    upgradeFlag_->button(v.upgradeFlag)->setChecked(true);
    banner_->setValue(v.bannerSeconds);
}

SettingsValues SettingsWindow::values() const
{
    SettingsValues v;
    v.companyName = fields_[0]->text();
    v.dbSavePath = fields_[1]->text();
    v.backupPath = fields_[2]->text();
    // checkedId gives -1 when no button of the group is checked.
    v.timeUnitOption = timeUnit_->checkedId();
    v.deleteAfterRead = deleteAfterRead_->checkedId();
    // With no scanner selected the item data is invalid and toInt gives 0.
    v.fingerScanner = scanner_->currentData().toInt();
    // An unselected roster keeps the value that was loaded rather than saving -1.
    v.rosterCondition = roster_->currentIndex() >= 0 ? roster_->currentIndex() : loadedRoster_;
    v.keepCorrections = keepCorrections_->checkedId();
    v.earlyArrival = earlyArrival_->checkedId();
    v.monthRange = monthRange_->checkedId();
    v.upgradeFlag = upgradeFlag_->checkedId();
    v.bannerSeconds = banner_->value();
    return v;
}

// A failed save returns at once, so the caption and the banner timer are left unchanged. The
// caption is set only when the top-level window implements SessionView.
void SettingsWindow::SScmdButton_Click(int index)
{
    switch (index) {
    case 0:
        if (!ProgramSettings::save(values()))
            return;
        if (auto* main = dynamic_cast<SessionView*>(window()))
            main->setCaption(ProgramSettings::captionAfterSave());
        // The home dashboard's banner timer is restarted only when a dashboard exists.
        if (frmZMain* home = frmZMain::current())
            home->restartBannerTimer();
        return;
    case 1: ui::closeHostedWindow(this); return;
    case 2: ProgramSettings::backup(); return;
    default: return;
    }
}

// An index outside the shortcut list does nothing.
void SettingsWindow::shortcutClick(int index)
{
    const QList<Shortcut>& list = ProgramSettings::shortcuts();
    if (index >= 0 && index < list.size())
        core::ShowChildForm(list[index].window);
}

// Starts at the tidied backup path when that folder exists, otherwise at the selected drive. With
// no drives listed, the picker shows with no folder chosen.
void SettingsWindow::showFolderPicker()
{
    picker_->show();
    picker_->raise();
    const QString start = ProgramSettings::tidyBackupPath(fields_[2]->text());
    if (!start.isEmpty() && QDir(start).exists())
        chooseFolder(start);
    else if (drives_->count() > 0)
        chooseFolder(drives_->currentText());
}

// pickedFolder_ is recorded even for a path the model has no index for. The file list is always
// re-rooted at that path.
void SettingsWindow::chooseFolder(const QString& path)
{
    pickedFolder_ = path;
    const QModelIndex index = folderModel_->index(path);
    folders_->setCurrentIndex(index);
    folders_->scrollTo(index);
    files_->setRootIndex(fileModel_->setRootPath(path));
}

// With no folder ever chosen, the field keeps its text. A chosen folder is written with the
// platform's separators.
void SettingsWindow::acceptFolder()
{
    if (!pickedFolder_.isEmpty())
        fields_[2]->setText(QDir::toNativeSeparators(pickedFolder_));
    picker_->hide();
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus-out is passed on to the base filter, so the field still handles it normally.
    if (watched == fields_[2] && event->type() == QEvent::FocusOut)
        fields_[2]->setText(ProgramSettings::tidyBackupPath(fields_[2]->text()));
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Runs on each activation of the window, not only the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

} // namespace shell

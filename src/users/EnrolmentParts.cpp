/*
 * Wires the register window to a fingerprint enrolment, a card check and a desk card reader, and
 * builds the fingerprint picture panels. The constructor connects the card check and desk reader
 * signals to the window's card grid, signal text and first field. setUp builds the panels on its
 * first call: a picture grid in the window's finger panel, and a second panel placed just after it
 * in the same box layout. It then shows the panel that matches gFingerScanner and opens the
 * scanner. Captures and the current list row feed User_FNGImageShow, which reloads the pictures of
 * that row's card; release stops card reading and closes the scanner.
 */
#include "users/EnrolmentParts.h"

#include "core/State.h"
#include "core/xlsx/ListSheet.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"
#include "users/UserMaster.h"
#include "users/UserRegisterWindow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include <optional>

namespace users {

namespace {

int px(int twips) { return ui::twipsToPixels(twips); }

// The box layout that holds the widget, searched from the layout given.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* widget)
{
    // Searches nested layouts depth first. It returns null for a null layout, when no layout holds
    // the widget, or when the layout holding it is not a box layout.
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

QLabel* pictureBox(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // 1400 by 1600 twips: (1400 + 7) / 15 = 93 by (1600 + 7) / 15 = 107 pixels.
    l->setFixedSize(px(1400), px(1600));
    l->setFrameShape(QFrame::Box);
    // Scaled, so a picture of any size fills the box.
    l->setScaledContents(true);
    return l;
}

void showPicture(QLabel* box, const QImage& image)
{
    // A null image clears the box, so no earlier card's picture stays.
    if (image.isNull())
        box->clear();
    else
        box->setPixmap(QPixmap::fromImage(image));
}

} // namespace

EnrolmentParts::EnrolmentParts(UserRegisterWindow& window, std::unique_ptr<FingerScanner> scanner)
    : w_(window), enrolment_(std::move(scanner)), cardCheck_(window.cardCheckOwner()), deskReader_(window.cardCheckOwner())
{
    // The enrolment is given the window's register policy.
    enrolment_.setPolicy(&window.policy());
    connect(&cardCheck_, &CardCheck::cardListed, this, [this](int count, const QString& card) {
        ui::ListGrid* g = w_.cardGrid();
        // Each listed card is appended as a row holding its count and card, and that row becomes
        // current, so the grid follows the newest read.
        g->setCurrentRow(g->appendRow({QString::number(count), card}));
    });
    connect(&cardCheck_, &CardCheck::eventShown, this, [this](const QString& line) { w_.signalText()->setText(line); });
    connect(&deskReader_, &DeskCardReader::cardRead, this, [this](const QString& card) { w_.field(0)->setText(card); });
}

EnrolmentParts::~EnrolmentParts() = default;

void EnrolmentParts::buildPanels()
{
    QWidget* c1Image = w_.fingerPanel();
    auto* grid = new QGridLayout(c1Image);
    grid->setContentsMargins(0, 0, 0, 0);
    // Two columns: slot i goes to row i / 2, column i % 2, so slot 5 sits at row 2, column 1.
    for (int i = 0; i < kFingerSlots; ++i) {
        imageFNG_[i] = pictureBox(QStringLiteral("ImageFNG(%1)").arg(i), c1Image);
        grid->addWidget(imageFNG_[i], i / 2, i % 2);
    }
    // The Digent panel stands where C1Image stands: two columns of four.
    digentPanel_ = new QWidget(c1Image->parentWidget());
    digentPanel_->setObjectName(QStringLiteral("C1ImageDIGENT"));
    auto* dgrid = new QGridLayout(digentPanel_);
    dgrid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kFingerSlots; ++i) {
        imageFNGDigent_[i] = pictureBox(QStringLiteral("ImageFNGDIGENT(%1)").arg(i), digentPanel_);
        dgrid->addWidget(imageFNGDigent_[i], i / 2, i % 2);
    }
    list1_ = new QListWidget(digentPanel_);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->hide();
    // Inserted just after C1Image with the same alignment. If no box layout holds C1Image, the
    // panel is left out of any layout.
    if (QBoxLayout* row = layoutHolding(c1Image->parentWidget()->layout(), c1Image)) {
        const int at = row->indexOf(c1Image);
        row->insertWidget(at + 1, digentPanel_, 0, row->itemAt(at)->alignment());
    }
}

void EnrolmentParts::setUp()
{
    // The panels are built once, on the first setUp.
    if (!digentPanel_)
        buildPanels();
    // The card list starts hidden, and the first panel shown is the one used for kind 1.
    showCardList(false);
    w_.fingerPanel()->show();
    digentPanel_->hide();
    const int kind = core::G().gFingerScanner;
    {
        // The hourglass while the Suprema library opens the scanner.
        std::optional<core::xlsx::WaitCursor> hourglass;
        // The optional cursor exists only for kind 1, and its scope ends right after the scanner
        // has been set up.
        if (kind == 1)
            hourglass.emplace();
        enrolment_.setUp();
    }
    // Kind 2 swaps the panels and fills List1 with the probe log of the enrolment.
    if (kind == 2) {
        w_.fingerPanel()->hide();
        digentPanel_->show();
        list1_->clear();
        list1_->addItems(enrolment_.probeLog());
    }
    // The list was loaded before the panels existed.
    User_FNGImageShow();
}

void EnrolmentParts::release()
{
    // false switches the card check off before the scanner is released.
    cardCheck_.chkCardRead_Click(false);
    deskReader_.stop();
    if (core::G().gFingerScanner == 1) {
        core::xlsx::WaitCursor hourglass;
        enrolment_.release();
    }
}

void EnrolmentParts::showDigentPictures(bool shown)
{
    if (digentPanel_)
        digentPanel_->setVisible(shown);
}

QString EnrolmentParts::rowCard() const
{
    const int row = w_.list()->currentRow();
    // An empty card when no row is current.
    return row < 0 ? QString() : w_.list()->cell(row, ColCard).trimmed();
}

bool EnrolmentParts::ExtractTemplate()
{
    const int number = enrolment_.ExtractTemplate(rowCard());
    afterCapture(number);
    return number > 0;
}

void EnrolmentParts::User_FNGCaptureDigent(int slot)
{
    (void)slot; // the picture is filed under the new number, whatever the count said
    afterCapture(enrolment_.User_FNGCaptureDigent(rowCard()));
}

void EnrolmentParts::afterCapture(int number)
{
    // 0 leaves the list and the pictures as they are; any other number reloads both.
    if (number == 0)
        return;
    // The list shows the card's count, read again.
    w_.fingerprintsChanged();
    User_FNGImageShow();
}

void EnrolmentParts::User_FNGImageShow()
{
    if (!digentPanel_)
        return;
    const int kind = core::G().gFingerScanner;
    const QList<QImage> pictures = enrolment_.User_FNGImageShow(rowCard());
    for (int i = 0; i < kFingerSlots; ++i) {
        // value(i) gives a null image past the end of the list, so slots without a picture are
        // cleared.
        const QImage picture = pictures.value(i);
        if (kind == 1) {
            showPicture(imageFNG_[i], picture);
        } else if (kind == 2) {
            // The kind 2 pictures are also kept in digentImages_.
            digentImages_[i] = picture;
            showPicture(imageFNGDigent_[i], picture);
        } else {
            // No scanner: no picture of either kind stays.
            showPicture(imageFNG_[i], QImage());
            digentImages_[i] = QImage();
            showPicture(imageFNGDigent_[i], QImage());
        }
    }
}

void EnrolmentParts::User_FNGMove(const QString& target)
{
    // The card is taken from the window's first field, trimmed.
    enrolment_.User_FNGMove(w_.field(0)->text().trimmed(), target);
}

void EnrolmentParts::startDeskReader() { deskReader_.start(); }

void EnrolmentParts::stopDeskReader() { deskReader_.stop(); }

void EnrolmentParts::chkCardRead_Click(bool ticked)
{
    // The card check returns the state it actually took, and the check box is set to that state
    // rather than to the tick.
    const bool on = cardCheck_.chkCardRead_Click(ticked);
    w_.cardReadBox()->setChecked(on);
    if (on)
        w_.cardGrid()->setRows({});
    w_.signalText()->clear();
    showCardList(on);
}

void EnrolmentParts::showCardList(bool on)
{
    if (listWidth_ == 0)
        listWidth_ = w_.list()->minimumWidth();
    w_.cardGrid()->setVisible(on);
    w_.signalText()->setVisible(on);
    // 7755 twips: (7755 + 7) / 15 = 517 pixels while the card list shows.
    w_.list()->setFixedWidth(on ? px(7755) : listWidth_);
}

} // namespace users

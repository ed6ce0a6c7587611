#pragma once
// The enrolment's part of the user registration window: binds the fingerprint picture panels
// (C1Image with ImageFNG 0-7 for the Suprema scanner, C1ImageDIGENT with ImageFNGDIGENT 0-7 for
// the Digent scanner, the probe log List1), the card check (chkCardRead, VSFGCard, ctTextSignal)
// and the desk card reader (the editor's card box) to their logic: Enrolment, CardCheck and
// DeskCardReader.
#include "enrolment/CardCheck.h"
#include "enrolment/DeskCardReader.h"
#include "enrolment/Enrolment.h"
#include "users/RegisterParts.h"

#include <QObject>

class QLabel;
class QListWidget;
class QWidget;

namespace users {

class UserRegisterWindow;

class EnrolmentParts : public QObject, public EnrolmentHooks {
    Q_OBJECT
public:
    explicit EnrolmentParts(UserRegisterWindow& window, std::unique_ptr<FingerScanner> scanner = makeFingerScanner());
    ~EnrolmentParts() override;

    void setUp() override;
    void release() override;
    void showDigentPictures(bool shown) override;
    bool ExtractTemplate() override;
    void User_FNGCaptureDigent(int slot) override;
    void User_FNGImageShow() override;
    void User_FNGMove(const QString& target) override;
    void startDeskReader() override;
    void stopDeskReader() override;
    void chkCardRead_Click(bool ticked) override;

    Enrolment& enrolment() { return enrolment_; }
    CardCheck& cardCheck() { return cardCheck_; }
    DeskCardReader& deskReader() { return deskReader_; }
    QWidget* digentPanel() const { return digentPanel_; }
    QLabel* supremaPicture(int i) const { return imageFNG_[i]; }
    QLabel* digentBox(int i) const { return imageFNGDigent_[i]; }
    // The picture each Digent box holds (a null image while it holds none).
    QImage digentImage(int i) const { return digentImages_[i]; }
    QListWidget* probeList() const { return list1_; }

private:
    void buildPanels();
    // The card of the list's current row, "" without a row.
    QString rowCard() const;
    void afterCapture(int number);
    void showCardList(bool on);

    UserRegisterWindow& w_;
    Enrolment enrolment_;
    CardCheck cardCheck_;
    DeskCardReader deskReader_;
    QWidget* digentPanel_ = nullptr;
    QLabel* imageFNG_[kFingerSlots] = {};
    QLabel* imageFNGDigent_[kFingerSlots] = {};
    QImage digentImages_[kFingerSlots];
    QListWidget* list1_ = nullptr;
    int listWidth_ = 0;
};

} // namespace users

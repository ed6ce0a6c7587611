#pragma once
// Fingerprint enrolment with the scanner on the operator's PC, without widgets: the scanner's
// set-up and release when the user registration window opens and closes (the Digent probe may
// lower gFingerScanner to 0 until the close reloads the settings), the captures of both kinds,
// the numbering and storing of templates in 지문정보, the pictures under Image/, the capture
// sound and the move of a card's fingerprints to another card.
//
// A capture takes one card, the list row's, for the template, the picture file and the pictures
// shown; files are named by the new 지문순번 for both kinds (Image/<card>-NN.BMP or .DAT). No
// card (no row) stores nothing. The Digent pictures are one picture per box.
//
// Failures of the scanner show nothing and store nothing; a statement that fails is logged.
#include "enrolment/FingerScanner.h"
#include "enrolment/ScannerRules.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace users {

// The move's messages.
inline const QString kMoveNoUserText = QStringLiteral("카드번호가 존재하지 않습니다. 확인후 다시 시도하십시오.");
inline const QString kMoveHasFingersText = QStringLiteral("개의 지문자료가 존재합니다. 확인후 다시 시도하십시오.");
inline const QString kMoveQuestionTitle = QStringLiteral("지문자료 변경");

inline constexpr int kFingerSlots = 8;

class Enrolment {
public:
    explicit Enrolment(std::unique_ptr<FingerScanner> scanner = makeFingerScanner());
    ~Enrolment();

    FingerScanner& scanner() { return *scanner_; }
    // The rules of the window the enrolment serves (the Digent values the probe accepts, the size
    // of the raw picture file): the window's policy; not owned. Without one, the plain register
    // window's.
    void setPolicy(const ScannerRules* policy) { policy_ = policy; }

    // --- Set-up and release ---------------------------------------------------------------------
    // By gFingerScanner: 1 opens the Suprema scanner (stops at the first failure, into
    // ScannerErrorText), 2 runs the Digent probe (none accepted: gFingerScanner 0), else nothing.
    void setUp();
    // With gFingerScanner 1: UFS_Uninit, then UFM_Delete when a matcher exists.
    void release();
    // The probe's lines (List1).
    const QStringList& probeLog() const { return probeLog_; }

    qint32 UfsScannerHandle = 0;
    qint32 UfmMatcherHandle = 0;
    QString ScannerErrorText;
    int DigentDevice = -1;

    // --- Captures -----------------------------------------------------------------------------
    // The Suprema capture for card: captures until one extraction succeeds or a capture fails;
    // the new 지문순번, or 0 when nothing was stored.
    int ExtractTemplate(const QString& card);
    // The Digent capture for card: one GetFinger; the new 지문순번, or 0.
    int User_FNGCaptureDigent(const QString& card);
    // Stores one template text for card under the card's highest 지문순번 + 1 (1 for the first)
    // and, through the Suprema library, its BMP; the number, or 0 when the insert failed.
    int User_FNGTemplateSave(const QString& card, const QString& templateText);

    // --- Pictures -------------------------------------------------------------------------------
    // The eight pictures of a card (slot i shows fingerprint i + 1): with gFingerScanner 1 the BMP
    // files (a null image where none is), with 2 the .DAT files as grey pictures (the grey fill
    // 239 where none is, or where it cannot be read), with 0 none at all.
    QList<QImage> User_FNGImageShow(const QString& card) const;

    // --- Sound ----------------------------------------------------------------------------------
    // FNGRcv.WAV beside the program, played where the system can; else a beep. Tests replace it.
    using SoundPlayer = std::function<void(const QString& wavFile)>; // "" asks for the beep
    static void setSoundPlayer(SoundPlayer player);
    static void User_FNGSound();

    // --- Move -----------------------------------------------------------------------------------
    // Moves the fingerprints of source (the editor's card) to target (8 hexadecimal digits):
    // a target that is no user is refused unasked; the question; a target with fingerprints is
    // refused. The rows move in one transaction, then the picture files are renamed. True when
    // moved.
    bool User_FNGMove(const QString& source, const QString& target);

private:
    void digentProbe();
    QString errorText(int code, bool matcher);

    const ScannerRules& policy() const;

    std::unique_ptr<FingerScanner> scanner_;
    const ScannerRules* policy_ = nullptr;
    QStringList probeLog_;
    QByteArray UfsTemplate;
    int UfsTemplateSize = 0;
};

// A .DAT picture file: 89,600 grey bytes (89,601 as the site variant writes them reads alike).
// A null image when it cannot be read or is of another size.
QImage readDigentFile(const QString& path);

} // namespace users

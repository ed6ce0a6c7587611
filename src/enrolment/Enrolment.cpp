/*
 * Builds the enrolment on a FingerScanner. setUp picks the scanner kind from gFingerScanner and
 * keeps the handles or the probed device on the object. Both captures hand their template to
 * User_FNGTemplateSave, which numbers and inserts the row and, for kind 1, writes the BMP. The
 * pictures, the sound and the move then work from the card's 지문정보 rows and the Image/ files that
 * fingerPictureFile names. setUp must run before a capture, and release undoes only kind 1's
 * set-up.
 */
#include "enrolment/Enrolment.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/db/Sql.h"
#include "enrolment/FingerFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace users {

namespace {

// The enrolment's failures are logged under the name of the register window it serves.
const QString kLogWindow = QStringLiteral("frm사용자등록2");

void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kLogWindow, procedure, core::kUnnumberedError, text);
}

// Upper-case hex of the first size bytes, two characters per byte: bytes 0x0A 0xFF with size 2
// give "0AFF".
QString hexText(const QByteArray& bytes, int size) { return bytes.left(size).toHex().toUpper(); }

// Tries paplay, then aplay, whichever is found and starts. An empty wav, no player or a failed
// start falls back to the system beep. The player runs detached, so the call does not wait for the
// sound.
void playOrBeep(const QString& wav)
{
    if (!wav.isEmpty()) {
        for (const char* player : {"paplay", "aplay"}) {
            const QString program = QStandardPaths::findExecutable(QLatin1String(player));
            if (!program.isEmpty() && QProcess::startDetached(program, {wav}))
                return;
        }
    }
    QApplication::beep();
}

QString imageFolder() { return core::programPath(QStringLiteral("Image/")); }

// A picture is written into Image/, made when start-up could not.
void makeImageFolder() { QDir().mkpath(imageFolder()); }

// One player is shared by every Enrolment, because setSoundPlayer and User_FNGSound are static; it
// stays empty until a test sets one.
Enrolment::SoundPlayer& soundPlayer()
{
    static Enrolment::SoundPlayer p;
    return p;
}

} // namespace

// Reads only the first kDigentImageSize bytes. A file one byte longer is accepted with its last
// byte ignored, and any other size gives a null image.
QImage readDigentFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    const qint64 size = f.size();
    if (size != kDigentImageSize && size != kDigentImageSize + 1)
        return QImage();
    const QByteArray raw = f.read(kDigentImageSize);
    if (raw.size() != kDigentImageSize)
        return QImage();
    return digentPicture(raw);
}

Enrolment::Enrolment(std::unique_ptr<FingerScanner> scanner) : scanner_(std::move(scanner))
{
    // A null scanner is replaced by SimulatedScanner(0), so scanner_ is never null in the other
    // methods.
    if (!scanner_)
        scanner_ = std::make_unique<SimulatedScanner>(0);
}

Enrolment::~Enrolment() = default;

const ScannerRules& Enrolment::policy() const
{
    static const ScannerRules plain;
    // Without a policy, a default-built ScannerRules that lives for the whole program is used.
    return policy_ ? *policy_ : plain;
}

QString Enrolment::errorText(int code, bool matcher)
{
    QString text;
    if (matcher)
        scanner_->UFM_GetErrorString_B(code, &text);
    else
        scanner_->UFS_GetErrorString_B(code, &text);
    return text;
}

// --- Set-up and release ---------------------------------------------------------------------------

void Enrolment::setUp()
{
    // The handles are zeroed first, so a set-up that stops early leaves 0, which release reads as
    // no matcher. ScannerErrorText is not cleared here.
    UfsScannerHandle = 0;
    UfmMatcherHandle = 0;
    probeLog_.clear();
    const int kind = core::G().gFingerScanner;
    if (kind == 1) {
        int r = scanner_->UFS_Init();
        if (r != 0) {
            ScannerErrorText = errorText(r, false);
            return;
        }
        int count = 0;
        r = scanner_->UFS_GetScannerNumber(&count);
        if (r != 0) {
            ScannerErrorText = errorText(r, false);
            return;
        }
        // No scanner connected is not treated as an error: the handles stay 0 and nothing is
        // recorded.
        if (count == 0)
            return;
        qint32 handle = 0;
        r = scanner_->UFS_GetScannerHandle(0, &handle);
        if (r != 0) {
            ScannerErrorText = errorText(r, false);
            return;
        }
        UfsScannerHandle = handle;
        qint32 matcher = 0;
        r = scanner_->UFM_Create(&matcher);
        if (r != 0) {
            ScannerErrorText = errorText(r, true);
            return;
        }
        UfmMatcherHandle = matcher;
    } else if (kind == 2) {
        digentProbe();
        // When no device is accepted, gFingerScanner drops to 0, so release, the pictures and the
        // callers treat the PC as having no scanner.
        if (DigentDevice < 0)
            core::G().gFingerScanner = 0;
    }
}

void Enrolment::digentProbe()
{
    // Devices 0 to 10 are tried in order, and the first whose reported x, y the policy accepts is
    // taken. An available index is judged only when GetDevInfos returns 1. An unavailable index
    // re-reads the last available one (0 before any) and judges that instead. DigentDevice stays
    // -1 when none is accepted.
    DigentDevice = -1;
    qint16 last = 0;
    qint16 x = 0;
    qint16 y = 0;
    auto values = [&](int i) { return QString::number(i) + QStringLiteral("      ") + QString::number(x) + QStringLiteral("    ") + QString::number(y); };
    for (qint16 i = 0; i <= 10; ++i) {
        const int r = scanner_->IsAvailableDevice(i);
        probeLog_ << QStringLiteral("확인 : ") + QString::number(r);
        if (r == 1) {
            last = i;
            probeLog_ << QString::number(i);
            const int c = scanner_->GetDevInfos(i, &x, &y);
            probeLog_ << values(i);
            if (c == 1) {
                probeLog_ << QStringLiteral("디젠트 지문스케너 확인 : ") + values(i);
                if (policy().acceptsDigent(x, y)) {
                    DigentDevice = i;
                    return;
                }
            }
        } else {
            scanner_->GetDevInfos(last, &x, &y);
            probeLog_ << QStringLiteral("실패   ") + values(last);
            probeLog_ << QStringLiteral("실패후 디젠트 지문스케너 확인 : ") + values(last);
            if (policy().acceptsDigent(x, y)) {
                DigentDevice = last;
                return;
            }
        }
    }
}

void Enrolment::release()
{
    if (core::G().gFingerScanner != 1)
        return;
    // A failure of either call is kept in ScannerErrorText, with the later one winning. The
    // matcher handle is zeroed even when its delete fails.
    int r = scanner_->UFS_Uninit();
    if (r != 0)
        ScannerErrorText = errorText(r, false);
    if (UfmMatcherHandle != 0) {
        r = scanner_->UFM_Delete(UfmMatcherHandle);
        if (r != 0)
            ScannerErrorText = errorText(r, true);
        UfmMatcherHandle = 0;
    }
}

// --- Captures ---------------------------------------------------------------------------------------

int Enrolment::ExtractTemplate(const QString& card)
{
    // A blank card stores nothing and leaves the scanner untouched.
    if (card.trimmed().isEmpty())
        return 0;
    scanner_->UFS_ClearCaptureImageBuffer(UfsScannerHandle);
    UfsTemplateSize = 0;
    // A failed extraction asks for the finger again; only a failed capture ends the loop.
    for (;;) {
        if (scanner_->UFS_CaptureSingleImage(UfsScannerHandle) != 0)
            return 0;
        int quality = 0;
        // The buffer is reset to full capacity with zeros before each extraction, so bytes from a
        // failed try do not reach the saved text.
        UfsTemplate.fill('\0', kUfsTemplateCapacity);
        if (scanner_->UFS_Extract(UfsScannerHandle, &UfsTemplate, &UfsTemplateSize, &quality) == 0)
            break;
    }
    // The size the library reports is clamped to the buffer, so a negative or oversized value
    // cannot read past it; 0 gives an empty template text.
    const int size = qBound(0, UfsTemplateSize, int(UfsTemplate.size()));
    const int number = User_FNGTemplateSave(card, hexText(UfsTemplate, size));
    if (number > 0)
        User_FNGSound();
    return number;
}

int Enrolment::User_FNGCaptureDigent(const QString& card)
{
    if (card.trimmed().isEmpty())
        return 0;
    QByteArray image;
    QByteArray templ;
    if (scanner_->GetFinger(DigentDevice, &image, &templ) != 1)
        return 0;
    // A short template is padded with zeros to kDigentTemplateSize, and hexText cuts a longer one,
    // so exactly that many bytes are saved.
    templ.resize(qMax<qsizetype>(templ.size(), kDigentTemplateSize), '\0');
    const int number = User_FNGTemplateSave(card, hexText(templ, kDigentTemplateSize));
    if (number == 0)
        return 0;
    User_FNGSound();
    // The picture is written only after the row exists, since its name carries the new 지문순번. A
    // card that names no file keeps its row without a picture.
    const QString file = fingerPictureFile(card, number, QStringLiteral("DAT"));
    if (!file.isEmpty()) {
        makeImageFolder();
        const int bytes = policy().digentRawFileBytes();
        // resize pads the image with the grey fill or cuts it, so the file gets exactly the
        // policy's byte count.
        image.resize(bytes, char(kGreyFill));
        // The target is replaced only on commit, so a failed write leaves no partial picture. The
        // failure is only logged, and the number is still returned.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(image) != bytes || !out.commit())
            logFailure(QStringLiteral("User_FNGCaptureDigent"), QStringLiteral("picture not written: ") + file);
    }
    return number;
}

int Enrolment::User_FNGTemplateSave(const QString& card, const QString& templateText)
{
    const QString procedure = QStringLiteral("User_FNGTemplateSave");
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("SELECT MAX(지문순번) FROM 지문정보 WHERE 카드번호 = ?"), {card}, &error)) {
        logFailure(procedure, error);
        return 0;
    }
    // The new number is the card's highest plus one: rows 1 and 3 give 4. No rows give a NULL
    // maximum, read as 0, so the first number is 1.
    const int number = (q.next() ? q.value(0).toInt() : 0) + 1;
    q.finish();
    if (!core::db::exec(q,
                        QStringLiteral("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, ?, ?)"),
                        {card, number, templateText, core::now().date().toString(QStringLiteral("yyyy-MM-dd"))}, &error)) {
        logFailure(procedure, error);
        return 0;
    }
    // The picture through the Suprema library, when it hands out a handle.
    if (core::G().gFingerScanner == 1) {
        qint32 handle = 0;
        const QString file = fingerPictureFile(card, number, QStringLiteral("BMP"));
        // A fresh handle is requested instead of using UfsScannerHandle, and the BMP comes from
        // the library's capture buffer, which holds the last capture.
        if (!file.isEmpty() && scanner_->UFS_GetScannerHandle(0, &handle) == 0) {
            makeImageFolder();
            scanner_->UFS_SaveCaptureImageBufferToBMP_B(handle, file);
        }
    }
    return number;
}

// --- Pictures ------------------------------------------------------------------------------------------

QList<QImage> Enrolment::User_FNGImageShow(const QString& card) const
{
    QList<QImage> out;
    const int kind = core::G().gFingerScanner;
    // With any other kind the list is empty; otherwise it holds kFingerSlots entries.
    if (kind != 1 && kind != 2)
        return out;
    for (int i = 0; i < kFingerSlots; ++i) {
        const QString file = fingerPictureFile(card.trimmed(), i + 1, kind == 1 ? QStringLiteral("BMP") : QStringLiteral("DAT"));
        QImage picture;
        if (!file.isEmpty() && QFileInfo(file).isFile())
            picture = kind == 1 ? QImage(file) : readDigentFile(file);
        // For kind 2, a missing or unreadable file shows the blank grey picture; for kind 1, the
        // entry stays a null image.
        if (kind == 2 && picture.isNull())
            picture = digentPicture(QByteArray());
        out << picture;
    }
    return out;
}

// --- Sound ------------------------------------------------------------------------------------------------

void Enrolment::setSoundPlayer(SoundPlayer player) { soundPlayer() = std::move(player); }

void Enrolment::User_FNGSound()
{
    const QString wav = core::programPath(QStringLiteral("FNGRcv.WAV"));
    // A missing FNGRcv.WAV is passed on as the empty string, which asks for the beep.
    const QString file = QFileInfo(wav).isFile() ? wav : QString();
    if (soundPlayer())
        soundPlayer()(file);
    else
        playOrBeep(file);
}

// --- Move ------------------------------------------------------------------------------------------------

bool Enrolment::User_FNGMove(const QString& source, const QString& target)
{
    const QString procedure = QStringLiteral("User_FNGMove");
    // The target's form is checked first, so no query or question happens for text that cannot
    // name picture files.
    if (!isCardNumber(target))
        return false;
    const QString title = QStringLiteral("카드번호 : ") + target;
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM 사용자관리 WHERE 카드번호 = ?"), {target}, &error)) {
        logFailure(procedure, error);
        return false;
    }
    // The order matters: an unknown user is refused without asking, then the operator confirms,
    // and only then is a target that already has fingerprints refused.
    if (!q.next() || q.value(0).toInt() == 0) {
        core::showCritical(kMoveNoUserText, title);
        return false;
    }
    q.finish();
    if (!core::askYesNo(source + QStringLiteral(" 사용자 지문자료를 ") + target + QStringLiteral(" 사용자 지문으로 변경합니다."),
                        kMoveQuestionTitle))
        return false;
    if (!core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM 지문정보 WHERE 카드번호 = ?"), {target}, &error)) {
        logFailure(procedure, error);
        return false;
    }
    const int held = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    if (held > 0) {
        core::showCritical(QString::number(held) + kMoveHasFingersText, title);
        return false;
    }
    // The numbers whose pictures follow the rows.
    QList<int> numbers;
    // The source's numbers are read before the update, because afterwards the rows carry the
    // target card. A failed read only leaves the renames out.
    if (core::db::exec(q, QStringLiteral("SELECT 지문순번 FROM 지문정보 WHERE 카드번호 = ?"), {source}, &error))
        while (q.next())
            numbers << q.value(0).toInt();
    q.finish();
    {
        core::db::Transaction t(core::mainConn());
        QSqlQuery u(core::mainConn());
        if (!t.started() || !core::db::exec(u, QStringLiteral("UPDATE 지문정보 SET 카드번호 = ? WHERE 카드번호 = ?"), {target, source}, &error)
            || !t.commit(&error)) {
            // The logged text is the statement's error, or the connection's last error when the
            // start or the commit reported none.
            logFailure(procedure, error.isEmpty() ? core::mainConn().lastError().text() : error);
            core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
            return false;
        }
    }
    // The pictures, after the commit: only between two cards of 8 hexadecimal digits.
    if (isCardNumber(source)) {
        for (int n : numbers) {
            for (const QString& ext : {QStringLiteral("BMP"), QStringLiteral("DAT")}) {
                const QString from = fingerPictureFile(source, n, ext);
                const QString to = fingerPictureFile(target, n, ext);
                if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile())
                    continue;
                // An existing target file is removed first because QFile::rename does not
                // overwrite. A failed rename is only logged, and the move still returns true since
                // the rows are committed.
                QFile::remove(to);
                if (!QFile::rename(from, to))
                    logFailure(procedure, QStringLiteral("picture not renamed: ") + from);
            }
        }
    }
    return true;
}

} // namespace users

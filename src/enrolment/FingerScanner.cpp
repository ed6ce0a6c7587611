/*
 * Implements the scanner calls as a simulated device: each call appends its name to `calls` and
 * returns a scripted result field, or the next entry of a scripted queue, with a default once the
 * queue is empty. On success, pictures and templates are derived only from the finger name that
 * present() picks, so one name always yields the same bytes. A kind-1 capture keeps its picture in
 * captured_ for the BMP save and its finger in lastFinger_ for UFS_Extract, so a capture must come
 * first; kind 2 returns picture and template together from GetFinger.
 */
#include "enrolment/FingerScanner.h"

#include "core/IniFile.h"
#include "core/Install.h"

#include <QFile>

namespace users {

namespace {

// FNV-1a of the finger's name: the seed of everything the device makes of it.
quint32 seedOf(const QString& finger, quint32 salt)
{
    // The salt keeps the template seed (salt 1) and the picture seed (salt 2) of one finger apart.
    quint32 h = 2166136261u ^ salt;
    for (char c : finger.toUtf8()) {
        // Each byte goes through quint8 first, so UTF-8 bytes above 127 mix in as 128–255 rather
        // than as sign-extended values.
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

// xorshift32 over the seed: the same finger always gives the same bytes.
QByteArray bytesFrom(quint32 seed, int size)
{
    QByteArray out(size, Qt::Uninitialized);
    // A zero state stays zero under xorshift and would give only zero bytes, hence the fixed
    // nonzero start.
    quint32 x = seed ? seed : 0x9E3779B9u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x >> 24);
    }
    return out;
}

// Pops a scripted result; an empty queue gives otherwise on every call, e.g. captureResults {-5}
// makes the first capture return -5 and later ones the default.
int next(std::deque<int>& sequence, int otherwise)
{
    if (sequence.empty())
        return otherwise;
    const int r = sequence.front();
    sequence.pop_front();
    return r;
}

FingerScannerFactory& factory()
{
    // One factory per process, created on first use; it stays empty until setFingerScannerFactory
    // installs one.
    static FingerScannerFactory f;
    return f;
}

} // namespace

// Kind 1 counts one scanner; kind 2 marks device 0 available with information result 1 and values
// 5 and 128; any other kind leaves count 0 and both maps empty.
SimulatedScanner::SimulatedScanner(int kind) : kind(kind)
{
    if (kind == 1)
        count = 1;
    if (kind == 2) {
        available.insert(0, 1);
        devInfos.insert(0, {1, 5, 128});
    }
}

std::unique_ptr<SimulatedScanner> SimulatedScanner::fromInstall()
{
    const QString kindText = core::IniFile(core::installIniPath()).read(QStringLiteral("Scanner"), QStringLiteral("Kind"));
    // toInt gives 0 for a missing or non-numeric value, and anything but 1 or 2 becomes kind 0, a
    // PC with no scanner.
    const int k = kindText.toInt();
    return std::make_unique<SimulatedScanner>(k == 1 || k == 2 ? k : 0);
}

QByteArray SimulatedScanner::templateOf(const QString& finger, int size) { return bytesFrom(seedOf(finger, 1), qMax(0, size)); }

QByteArray SimulatedScanner::pictureOf(const QString& finger)
{
    // Ridges whose slope and spacing come from the finger: a picture a person can tell apart.
    const quint32 seed = seedOf(finger, 2);
    // a lies in 1..5, b in 1..7 and period in 6..11, each taken from a different byte of the seed.
    const int a = 1 + int(seed % 5);
    const int b = 1 + int((seed >> 8) % 7);
    const int period = 6 + int((seed >> 16) % 6);
    QByteArray out(kDigentImageSize, Qt::Uninitialized);
    // A pixel is 60 or 200 by the parity of (a·x + b·y + the seed's top byte) / period, so bands
    // period units wide run across the picture.
    for (int y = 0; y < kDigentHeight; ++y)
        for (int x = 0; x < kDigentWidth; ++x)
            out[y * kDigentWidth + x] = char(((a * x + b * y + int(seed >> 24)) / period) % 2 ? 60 : 200);
    return out;
}

QString SimulatedScanner::present()
{
    // A named finger is reused on every capture until changed; without one the counter yields
    // finger 1, finger 2 and so on, so consecutive captures differ.
    lastFinger_ = finger.isEmpty() ? QStringLiteral("finger %1").arg(++counter_) : finger;
    return lastFinger_;
}

int SimulatedScanner::UFS_Init()
{
    calls << QStringLiteral("UFS_Init");
    return initResult;
}

int SimulatedScanner::UFS_GetScannerNumber(int* n)
{
    calls << QStringLiteral("UFS_GetScannerNumber");
    *n = countResult == 0 ? count : 0;
    return countResult;
}

int SimulatedScanner::UFS_GetScannerHandle(int index, qint32* h)
{
    calls << QStringLiteral("UFS_GetScannerHandle");
    // A scripted failure comes first; otherwise an index outside 0..count-1 fails with -101, so
    // kind 0 never hands out a handle.
    if (handleResult != 0 || index < 0 || index >= count) {
        *h = 0;
        return handleResult != 0 ? handleResult : -101;
    }
    *h = handle;
    return 0;
}

int SimulatedScanner::UFS_ClearCaptureImageBuffer(qint32)
{
    calls << QStringLiteral("UFS_ClearCaptureImageBuffer");
    captured_.clear();
    return 0;
}

int SimulatedScanner::UFS_CaptureSingleImage(qint32)
{
    calls << QStringLiteral("UFS_CaptureSingleImage");
    // The default is success only while a scanner is counted; a scripted entry is returned even
    // when none is.
    const int r = next(captureResults, count > 0 ? 0 : -101);
    if (r == 0)
        captured_ = pictureOf(present());
    return r;
}

int SimulatedScanner::UFS_Extract(qint32, QByteArray* templ, int* size, int* quality)
{
    calls << QStringLiteral("UFS_Extract");
    const int r = next(extractResults, 0);
    *quality = 0;
    if (r != 0) {
        *size = 0;
        return r;
    }
    // templateSize is clamped to 0..1024 and the buffer padded with zeros to full capacity, e.g.
    // the default 384 gives 384 template bytes, then 640 zeros, with size 384.
    const int n = qBound(0, templateSize, kUfsTemplateCapacity);
    *templ = templateOf(lastFinger_, n);
    templ->resize(kUfsTemplateCapacity, '\0');
    *size = n;
    return 0;
}

int SimulatedScanner::UFS_SaveCaptureImageBufferToBMP_B(qint32, const QString& path)
{
    calls << QStringLiteral("UFS_SaveCaptureImageBufferToBMP_B");
    // saveResult wins; otherwise only a complete capture of 89,600 bytes can be saved.
    if (saveResult != 0 || captured_.size() != kDigentImageSize)
        return saveResult != 0 ? saveResult : -1;
    return digentPicture(captured_).save(path, "BMP") ? 0 : -1;
}

int SimulatedScanner::UFS_Uninit()
{
    calls << QStringLiteral("UFS_Uninit");
    return uninitResult;
}

int SimulatedScanner::UFS_GetErrorString_B(int code, QString* text)
{
    *text = QStringLiteral("UFS error %1").arg(code);
    return 0;
}

int SimulatedScanner::UFM_Create(qint32* m)
{
    calls << QStringLiteral("UFM_Create");
    *m = matcherResult == 0 ? matcher : 0;
    return matcherResult;
}

int SimulatedScanner::UFM_Delete(qint32)
{
    calls << QStringLiteral("UFM_Delete");
    return deleteResult;
}

int SimulatedScanner::UFM_GetErrorString_B(int code, QString* text)
{
    *text = QStringLiteral("UFM error %1").arg(code);
    return 0;
}

int SimulatedScanner::IsAvailableDevice(qint16 index)
{
    calls << QStringLiteral("IsAvailableDevice %1").arg(index);
    return available.value(index, 0);
}

int SimulatedScanner::GetDevInfos(qint16 index, qint16* x, qint16* y)
{
    calls << QStringLiteral("GetDevInfos %1").arg(index);
    // An unlisted index returns 0 and leaves x and y as the caller passed them.
    if (!devInfos.contains(index))
        return 0;
    const DevInfo& d = devInfos[index];
    *x = d.x;
    *y = d.y;
    return d.result;
}

int SimulatedScanner::GetFinger(int device, QByteArray* image, QByteArray* templ)
{
    calls << QStringLiteral("GetFinger %1").arg(device);
    // Without a script, a capture succeeds only where available holds exactly 1.
    const int r = next(fingerResults, available.value(device, 0) == 1 ? 1 : 0);
    if (r != 1)
        return r;
    const QString f = present();
    *image = pictureOf(f);
    *templ = templateOf(f, kDigentTemplateSize);
    templ->resize(kUfsTemplateCapacity, '\0');
    return 1;
}

QImage digentPicture(const QByteArray& raw)
{
    QImage img(kDigentWidth, kDigentHeight, QImage::Format_Grayscale8);
    // Filled first so that rows the raw bytes do not reach stay grey.
    img.fill(kGreyFill);
    // Each row copies what is left, clamped to 0..280 bytes: 1,000 raw bytes fill rows 0–2 whole,
    // 160 bytes of row 3, and leave the rest grey.
    for (int y = 0; y < kDigentHeight; ++y)
        memcpy(img.scanLine(y), raw.constData() + qsizetype(y) * kDigentWidth,
               size_t(qBound(qsizetype(0), raw.size() - qsizetype(y) * kDigentWidth, qsizetype(kDigentWidth))));
    return img;
}

// An empty function makes makeFingerScanner fall back to Install.INI again.
void setFingerScannerFactory(FingerScannerFactory f) { factory() = std::move(f); }

std::unique_ptr<FingerScanner> makeFingerScanner()
{
    if (factory())
        return factory()();
    return SimulatedScanner::fromInstall();
}

} // namespace users

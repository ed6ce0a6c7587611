#pragma once
// The fingerprint scanner on the operator's PC, as the enrolment calls it: one method per call
// of the two scanner libraries, with the same arguments and result codes, so that the probe,
// the capture loop and the numbering stay in the enrolment above it.
//
//   kind 1 (Suprema: UFScanner, UFMatcher)  every call returns 0 for success, another number for
//                                           an error, whose text UFS_/UFM_GetErrorString_B give
//   kind 2 (Digent: izzixOEMAPI32)          IsAvailableDevice and GetDevInfos return 1 for yes
//                                           and success, GetFinger 1 for a captured finger
//
// The vendor libraries do not exist on Linux: SimulatedScanner stands in for both, every result
// scriptable, and with its pictures and templates made byte for byte from the finger presented.
// Which simulated device is attached comes from Install.INI:
//
//   [Scanner]
//   Kind=1      a Suprema scanner is attached (one scanner, index 0)
//   Kind=2      a Digent scanner is attached (device 0, information values 5 and 128)
//   (else)      none: the Suprema library counts 0 scanners, no Digent device is available
//
// A real driver is one more implementation of these calls in a library of its own, installed
// with setFingerScannerFactory (the same 환경자료 setting then chooses which calls are made).
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace users {

// Sizes the enrolment relies on.
inline constexpr int kUfsTemplateCapacity = 1024; // UfsTemplate
inline constexpr int kDigentTemplateSize = 480;   // the stored part of DigentTemplate
inline constexpr int kDigentWidth = 280;
inline constexpr int kDigentHeight = 320;
inline constexpr int kDigentImageSize = kDigentWidth * kDigentHeight; // 89,600 grey bytes
inline constexpr int kGreyFill = 239; // an empty Digent picture

class FingerScanner {
public:
    virtual ~FingerScanner() = default;

    // --- Kind 1 -------------------------------------------------------------------------------
    virtual int UFS_Init() = 0;
    virtual int UFS_GetScannerNumber(int* count) = 0;
    virtual int UFS_GetScannerHandle(int index, qint32* handle) = 0;
    virtual int UFS_ClearCaptureImageBuffer(qint32 handle) = 0;
    virtual int UFS_CaptureSingleImage(qint32 handle) = 0;
    // Fills the template buffer (kUfsTemplateCapacity bytes) and its size; quality is not used.
    virtual int UFS_Extract(qint32 handle, QByteArray* templ, int* size, int* quality) = 0;
    // The last captured image as a BMP file at path.
    virtual int UFS_SaveCaptureImageBufferToBMP_B(qint32 handle, const QString& path) = 0;
    virtual int UFS_Uninit() = 0;
    virtual int UFS_GetErrorString_B(int code, QString* text) = 0;
    virtual int UFM_Create(qint32* matcher) = 0;
    virtual int UFM_Delete(qint32 matcher) = 0;
    virtual int UFM_GetErrorString_B(int code, QString* text) = 0;

    // --- Kind 2 -------------------------------------------------------------------------------
    // 1 when the device with that index is available.
    virtual int IsAvailableDevice(qint16 index) = 0;
    // 1 when the device's information was read into x and y (in/out).
    virtual int GetDevInfos(qint16 index, qint16* x, qint16* y) = 0;
    // 1 for a captured finger: image (kDigentImageSize grey bytes, 280 wide) and template (its
    // first kDigentTemplateSize bytes are the template).
    virtual int GetFinger(int device, QByteArray* image, QByteArray* templ) = 0;
};

// The stand-in for both libraries. Unscripted it behaves as one attached device of its kind
// (kind 0: none). Scripted values hold until changed; the sequences are used up call by call,
// then the default holds again. Every call is recorded by name in `calls`.
class SimulatedScanner : public FingerScanner {
public:
    explicit SimulatedScanner(int kind = 0);
    // The device of Install.INI [Scanner] Kind.
    static std::unique_ptr<SimulatedScanner> fromInstall();

    int kind = 0;
    // Kind 1.
    int initResult = 0;
    int countResult = 0;
    int count = 0; // 1 when kind is 1
    int handleResult = 0;
    qint32 handle = 0x5100;
    int matcherResult = 0;
    qint32 matcher = 0x4D00;
    int uninitResult = 0;
    int deleteResult = 0;
    int saveResult = 0;
    std::deque<int> captureResults; // UFS_CaptureSingleImage, in order; then 0
    std::deque<int> extractResults; // UFS_Extract, in order; then 0
    int templateSize = 384;
    // Kind 2: per device index.
    struct DevInfo {
        int result = 0;
        qint16 x = 0;
        qint16 y = 0;
    };
    QMap<int, int> available;     // IsAvailableDevice; an index not listed gives 0
    QMap<int, DevInfo> devInfos;  // GetDevInfos; an index not listed gives 0 and leaves x, y
    std::deque<int> fingerResults; // GetFinger, in order; then 1
    // The finger presented next (a test names it); empty: "finger N" by a counter.
    QString finger;

    QStringList calls;

    // What the device makes of a finger, byte for byte: the template (size bytes) and the
    // 280 x 320 grey picture.
    static QByteArray templateOf(const QString& finger, int size);
    static QByteArray pictureOf(const QString& finger);
    // The finger the last capture took.
    QString lastFinger() const { return lastFinger_; }

    int UFS_Init() override;
    int UFS_GetScannerNumber(int* count) override;
    int UFS_GetScannerHandle(int index, qint32* handle) override;
    int UFS_ClearCaptureImageBuffer(qint32 handle) override;
    int UFS_CaptureSingleImage(qint32 handle) override;
    int UFS_Extract(qint32 handle, QByteArray* templ, int* size, int* quality) override;
    int UFS_SaveCaptureImageBufferToBMP_B(qint32 handle, const QString& path) override;
    int UFS_Uninit() override;
    int UFS_GetErrorString_B(int code, QString* text) override;
    int UFM_Create(qint32* matcher) override;
    int UFM_Delete(qint32 matcher) override;
    int UFM_GetErrorString_B(int code, QString* text) override;
    int IsAvailableDevice(qint16 index) override;
    int GetDevInfos(qint16 index, qint16* x, qint16* y) override;
    int GetFinger(int device, QByteArray* image, QByteArray* templ) override;

private:
    QString present();

    int counter_ = 0;
    QString lastFinger_;
    QByteArray captured_; // the image of the last capture (kind 1)
};

// A grey picture of the Digent size from its raw bytes (Grayscale8, 280 wide); bytes missing at
// the end read as the grey fill.
QImage digentPicture(const QByteArray& raw);

using FingerScannerFactory = std::function<std::unique_ptr<FingerScanner>()>;
// The scanner a new user registration window gets: the installed factory's, else the simulated
// device of Install.INI. An empty factory restores the simulated one.
void setFingerScannerFactory(FingerScannerFactory factory);
std::unique_ptr<FingerScanner> makeFingerScanner();

} // namespace users

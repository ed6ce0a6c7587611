/*
 * Reads single parts of a zip with minizip and rebuilds a zip with one part replaced. ZipParts
 * opens the file once in its constructor, keeps the handle as an untyped pointer and closes it in
 * its destructor; part() finds an entry by name and unpacks it through readCurrent.
 * copyZipChangingPart walks the entries in their order. It gives the unpacked bytes of the named
 * one to `change` and deflates the result anew, while every other entry is copied still packed,
 * keeping its stored checksum and sizes. Any failure removes `to`.
 */
#include "core/xlsx/ZipParts.h"

#include <QFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <vector>

namespace core::xlsx {

namespace {

// Buffer size for the packed copies: 64 KiB per read.
constexpr int kChunk = 1 << 16;
// Parts unpacking to more than 2^31 bytes are refused rather than allocated.
constexpr quint64 kLargestUnpacked = quint64(1) << 31;

unzFile unz(void* zip) { return static_cast<unzFile>(zip); }

// The current part of an open zip, unpacked; a null array when it cannot be read whole.
QByteArray readCurrent(unzFile zip, quint64 size)
{
    // The size is checked before the buffer is allocated from it.
    if (size > kLargestUnpacked || unzOpenCurrentFile(zip) != UNZ_OK)
        return QByteArray();
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < data.size()) {
        // Reads at most 1 MiB per call, because the count passed is an unsigned int; a result of
        // zero or below ends the loop.
        const int n = unzReadCurrentFile(zip, data.data() + got, unsigned(std::min<qsizetype>(data.size() - got, 1 << 20)));
        if (n <= 0)
            break;
        got += n;
    }
    // The part counts only when every declared byte arrived and the close succeeds; minizip
    // reports a checksum mismatch at the close.
    const bool complete = unzCloseCurrentFile(zip) == UNZ_OK && got == data.size();
    return complete ? data : QByteArray();
}

} // namespace

ZipParts::ZipParts(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}

ZipParts::~ZipParts()
{
    if (zip_)
        unzClose(unz(zip_));
}

QByteArray ZipParts::part(const QString& name)
{
    // The 1 makes the name match case-sensitive.
    if (!zip_ || unzLocateFile(unz(zip_), name.toUtf8().constData(), 1) != UNZ_OK)
        return QByteArray();
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(unz(zip_), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return QByteArray();
    return readCurrent(unz(zip_), info.uncompressed_size);
}

bool copyZipChangingPart(const QString& from, const QString& to, const QString& name,
                         const std::function<bool(QByteArray&)>& change, QString* error)
{
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    unzFile in = unzOpen64(QFile::encodeName(from).constData());
    if (!in)
        return failed(QStringLiteral("cannot open %1").arg(from));
    zipFile out = zipOpen64(QFile::encodeName(to).constData(), APPEND_STATUS_CREATE);
    if (!out) {
        unzClose(in);
        return failed(QStringLiteral("cannot create %1").arg(to));
    }

    QString why;
    bool changed = false;
    std::vector<char> buffer(kChunk);
    int at = unzGoToFirstFile(in);
    for (; at == UNZ_OK && why.isEmpty(); at = unzGoToNextFile(in)) {
        unz_file_info64 info{};
        char partName[1024];
        // A name that filled the buffer may have been cut, so it is treated as a read failure
        // rather than copied under a wrong name.
        if (unzGetCurrentFileInfo64(in, &info, partName, sizeof partName, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof partName) {
            why = QStringLiteral("cannot read the parts of %1").arg(from);
            break;
        }
        zip_fileinfo stamp{};
        stamp.dosDate = info.dosDate;
        stamp.internal_fa = info.internal_fa;
        stamp.external_fa = info.external_fa;
        // Sizes at the 32-bit limit need the zip64 form in the new entry.
        const int large = info.uncompressed_size >= 0xffffffffu || info.compressed_size >= 0xffffffffu;

        if (QString::fromUtf8(partName) == name) {
            QByteArray data = readCurrent(in, info.uncompressed_size);
            // An empty part may come back as a null array and is still handed to `change`.
            if (data.isNull() && info.uncompressed_size > 0) {
                why = QStringLiteral("cannot read %1 of %2").arg(name, from);
                break;
            }
            if (!change(data)) {
                why = QStringLiteral("%1 of %2 is not as written").arg(name, from);
                break;
            }
            if (zipOpenNewFileInZip64(out, partName, &stamp, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, large)
                    != ZIP_OK
                || zipWriteInFileInZip(out, data.constData(), unsigned(data.size())) != ZIP_OK
                || zipCloseFileInZip(out) != ZIP_OK)
                why = QStringLiteral("cannot write %1").arg(to);
            // Set even when the write failed; the non-empty `why` then ends the loop.
            changed = true;
            continue;
        }

        // Any other part goes over packed as it is, with its checksum and sizes.
        int method = 0, level = 0;
        // The final 1 opens the packed bytes without inflating them, so they go over as stored.
        if (unzOpenCurrentFile2(in, &method, &level, 1) != UNZ_OK) {
            why = QStringLiteral("cannot read %1 of %2").arg(QString::fromUtf8(partName), from);
            break;
        }
        bool ok = zipOpenNewFileInZip2_64(out, partName, &stamp, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                                          large)
            == ZIP_OK;
        quint64 copied = 0;
        for (int n = 0; ok && (n = unzReadCurrentFile(in, buffer.data(), unsigned(buffer.size()))) != 0;) {
            ok = n > 0 && zipWriteInFileInZip(out, buffer.data(), unsigned(n)) == ZIP_OK;
            copied += quint64(std::max(n, 0));
        }
        // A raw copy must yield exactly the compressed size the entry declares.
        ok = ok && copied == info.compressed_size;
        ok = unzCloseCurrentFile(in) == UNZ_OK && ok;
        // The raw close writes the source's CRC and unpacked size, since nothing was inflated to
        // compute them.
        ok = zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) == ZIP_OK && ok;
        if (!ok)
            why = QStringLiteral("cannot copy %1 of %2").arg(QString::fromUtf8(partName), from);
    }
    // A loop that ended other than at the end of the list means an entry could not be reached.
    if (why.isEmpty() && at != UNZ_END_OF_LIST_OF_FILE)
        why = QStringLiteral("cannot read the parts of %1").arg(from);
    if (why.isEmpty() && !changed)
        why = QStringLiteral("no %1 in %2").arg(name, from);
    const bool closed = zipClose(out, nullptr) == ZIP_OK;
    unzClose(in);
    if (why.isEmpty() && !closed)
        why = QStringLiteral("cannot write %1").arg(to);
    if (!why.isEmpty()) {
        QFile::remove(to);
        return failed(why);
    }
    return true;
}

} // namespace core::xlsx

/*
 * Converts between Qt text and CP949 bytes through iconv, with a shortcut for pure ASCII, and
 * walks CP949 byte strings by their lead bytes. Each thread keeps its own pair of converters, made
 * on first use, and each conversion resets the converter state first so a previous call leaves
 * nothing behind. Bad input never fails a conversion: each bad sequence becomes one '?' and
 * conversion goes on.
 */
#include "core/Cp949.h"

#include <cerrno>
#include <iconv.h>

namespace core {

namespace {

// One converter per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        // iconv_open gives (iconv_t)-1 when it fails; such a descriptor is not closed.
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; where a sequence cannot be converted, writes '?' and skips `skip(in)` bytes.
    template <typename Skip>
    QByteArray run(const QByteArray& in, Skip skip)
    {
        QByteArray out;
        if (in.isEmpty())
            return out;
        // Twice the input plus a little covers most results. On E2BIG the buffer doubles and
        // conversion resumes where it stopped, keeping what was already written.
        out.resize(in.size() * 2 + 8);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char* dst = out.data();
        size_t dstLeft = static_cast<size_t>(out.size());
        while (srcLeft > 0) {
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                const auto used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = static_cast<size_t>(out.size() - used);
                continue;
            }
            // EILSEQ or EINVAL (incomplete at the end): replace the sequence and go on.
            if (dstLeft < 1) {
                const auto used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = static_cast<size_t>(out.size() - used);
            }
            *dst++ = '?';
            --dstLeft;
            // skip decides how far to step past the bad input: a whole UTF-8 sequence judged by
            // its lead byte, or one byte of CP949.
            size_t n = skip(reinterpret_cast<const unsigned char*>(src), srcLeft);
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(dst - out.data());
        return out;
    }

private:
    iconv_t cd_;
};

size_t utf8SequenceLength(const unsigned char* p, size_t left)
{
    size_t n = 1;
    if (p[0] >= 0xF0)
        n = 4;
    else if (p[0] >= 0xE0)
        n = 3;
    else if (p[0] >= 0xC0)
        n = 2;
    // A lead byte such as 0xE3 claims 3 bytes, but never more than remain, so a truncated tail is
    // skipped whole.
    return n > left ? left : n;
}

size_t cp949SequenceLength(const unsigned char* p, size_t left)
{
    // A lead byte whose partner is not a valid trail byte: drop the lead byte alone.
    (void)p;
    return left > 0 ? 1 : 0;
}

Converter& encoder()
{
    thread_local Converter c("CP949", "UTF-8");
    return c;
}

Converter& decoder()
{
    thread_local Converter c("UTF-8", "CP949");
    return c;
}

bool isAscii(const QString& text)
{
    for (QChar ch : text)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray toAnsi(const QString& text)
{
    // Pure ASCII has the same bytes in Latin-1 and CP949, so iconv is not needed.
    if (isAscii(text))
        return text.toLatin1();
    return encoder().run(text.toUtf8(), utf8SequenceLength);
}

QString fromAnsi(const QByteArray& bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(decoder().run(bytes, cp949SequenceLength));
}

int ansiLength(const QString& text) { return toAnsi(text).size(); }

// Walks from the start because a trail byte can itself fall in the lead range. For bytes B0 A1 41,
// index 0 is a lead and indexes 1 and 2 are not. A lead in the last byte, with no partner, counts
// as a single byte.
bool isAnsiLeadByte(const QByteArray& bytes, int i)
{
    int pos = 0;
    while (pos < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        const bool lead = b >= 0x81 && b <= 0xFE && pos + 1 < bytes.size();
        if (pos == i)
            return lead;
        pos += lead ? 2 : 1;
        if (pos > i)
            return false;
    }
    return false;
}

// Stops before a two-byte character that would cross the limit. For bytes 41 B0 A1 cut to 2, pos
// reaches 1, then 1+2 > 2 breaks, and only 41 is kept.
QByteArray ansiCut(const QByteArray& bytes, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (bytes.size() <= maxBytes)
        return bytes;
    int pos = 0;
    while (pos < maxBytes) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        const int width = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (pos + width > maxBytes)
            break;
        pos += width;
    }
    return bytes.left(pos);
}

} // namespace core

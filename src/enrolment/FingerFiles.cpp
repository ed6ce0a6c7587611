/*
 * Builds picture file names from a card and a 지문순번 and lists the ones that exist. Every path
 * passes isCardNumber, so no other text ever becomes part of a file name.
 */
#include "enrolment/FingerFiles.h"

#include "core/Install.h"

#include <QFileInfo>

#include <algorithm>

namespace users {

bool isCardNumber(const QString& card)
{
    if (card.size() != 8)
        return false;
    return std::all_of(card.begin(), card.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

QString fingerPictureFile(const QString& card, int number, const QString& ext)
{
    // The number is written in two digits, so 1 to 99 is the allowed range. Card 0A1B2C3D, number
    // 7 and BMP give Image/0A1B2C3D-07.BMP.
    if (!isCardNumber(card) || number < 1 || number > 99)
        return QString();
    return core::programPath(QStringLiteral("Image/")) + card + QLatin1Char('-')
         + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) + QLatin1Char('.') + ext;
}

QStringList pictureFiles(const QString& card)
{
    QStringList files;
    // Only numbers 1 to 10 are looked for, with both extensions for each, BMP first.
    for (int n = 1; n <= 10; ++n) {
        for (const QString& ext : {QStringLiteral("BMP"), QStringLiteral("DAT")}) {
            const QString path = fingerPictureFile(card, n, ext);
            if (!path.isEmpty() && QFileInfo(path).isFile())
                files << path;
        }
    }
    return files;
}

} // namespace users

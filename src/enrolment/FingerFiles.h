#pragma once
// The picture files that a card's fingerprints leave under Image/ of the program folder, named by
// the card and the fingerprint's 지문순번 (Image/<card>-NN.BMP from the Suprema scanner, .DAT
// from the Digent scanner), and the card rule that names them: a card of anything but 8
// hexadecimal digits names no file, so no path is ever made from other text.
#include <QString>
#include <QStringList>

namespace users {

// True for a card number of exactly 8 hexadecimal digits (either letter case).
bool isCardNumber(const QString& card);

// Image/<card>-NN.<ext> under the program folder for a card of 8 hexadecimal digits and a
// number 1 to 99, else "".
QString fingerPictureFile(const QString& card, int number, const QString& ext);
// The picture files of a card: Image/<card>-NN.BMP and .DAT, NN 01 to 10, those that exist.
// Only a card of 8 hexadecimal digits names any.
QStringList pictureFiles(const QString& card);

} // namespace users

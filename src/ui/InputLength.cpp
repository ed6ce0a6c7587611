/*
 * Limits line edits by CP949 byte count: validate refuses any text over the limit, and fixup trims
 * an over-long text to the longest prefix of whole characters that fits.
 */
#include "ui/InputLength.h"

#include "core/Cp949.h"

#include <QLineEdit>

namespace ui {

AnsiLengthValidator::AnsiLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State AnsiLengthValidator::validate(QString& input, int& pos) const
{
    (void)pos;
    return core::ansiLength(input) <= maxBytes_ ? Acceptable : Invalid;
}

void AnsiLengthValidator::fixup(QString& input) const
{
    if (core::ansiLength(input) <= maxBytes_)
        return;
    // Cut character by character, so that a character CP949 lacks is kept as it is.
    QString cut;
    int bytes = 0;
    for (int i = 0; i < input.size();) {
        // A surrogate pair is measured and cut as one character; a high surrogate at the very end
        // is taken alone.
        const int units = input.at(i).isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
        const QString ch = input.mid(i, units);
        const int width = core::ansiLength(ch);
        // Stops at the first character that would pass the limit: with a limit of 3, "가나" (2 + 2
        // bytes) keeps only "가".
        if (bytes + width > maxBytes_)
            break;
        cut.append(ch);
        bytes += width;
        i += units;
    }
    input = cut;
}

void setAnsiMaxLength(QLineEdit* field, int maxBytes)
{
    field->setValidator(new AnsiLengthValidator(maxBytes, field));
}

} // namespace ui

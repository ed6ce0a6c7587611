#pragma once
// The length limit of the program's input fields, counted in bytes of the Korean code page
// (CP949) as the stored columns and the terminals count them: a Hangul syllable takes two
// bytes, a letter or digit one. A field limited to 20 takes ten Korean syllables or twenty
// letters; an entry that would pass the limit is refused as it is typed or pasted.
#include <QValidator>

class QLineEdit;

namespace ui {

class AnsiLengthValidator : public QValidator {
    Q_OBJECT
public:
    explicit AnsiLengthValidator(int maxBytes, QObject* parent = nullptr);

    int maxBytes() const { return maxBytes_; }
    State validate(QString& input, int& pos) const override;
    // Cuts a text that is too long to the limit, never inside a two-byte character.
    void fixup(QString& input) const override;

private:
    int maxBytes_;
};

// Limits the field to maxBytes CP949 bytes.
void setAnsiMaxLength(QLineEdit* field, int maxBytes);

} // namespace ui

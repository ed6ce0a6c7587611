/*
 * Routes every message box and question through one replaceable Prompt. prompt() returns the
 * installed prompt, or a MessageBoxPrompt kept for the whole process when none is installed. The
 * show and ask helpers pack their arguments into a PromptRequest or TextRequest for it.
 * MessageBoxPrompt maps the request's icon and button set onto a QMessageBox parented to the
 * active window, marks the default answer, puts Korean texts on buttons without Hangul, and maps
 * the pressed button back to a PromptAnswer.
 */
#include "core/Prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace core {

namespace {
// A function-local static: setPrompt writes through this reference and prompt() reads it, with
// nullptr meaning the message-box prompt.
Prompt*& installed()
{
    static Prompt* p = nullptr;
    return p;
}

// Each PromptAnswer has its own case; a value outside the enum falls through to Ok.
QMessageBox::StandardButton toButton(PromptAnswer a)
{
    switch (a) {
    case PromptAnswer::Ok: return QMessageBox::Ok;
    case PromptAnswer::Cancel: return QMessageBox::Cancel;
    case PromptAnswer::Yes: return QMessageBox::Yes;
    case PromptAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// True when any character is a Hangul syllable (U+AC00 to U+D7A3) or compatibility jamo (U+3131 to
// U+318E); a button whose text has one is taken as already translated.
bool hasHangul(const QString& text)
{
    for (const QChar c : text)
        if ((c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) || (c.unicode() >= 0x3131 && c.unicode() <= 0x318E))
            return true;
    return false;
}

// Korean texts on the box's buttons that Qt's translation did not give one.
void koreanButtons(QMessageBox& box)
{
    // box.button gives null for a standard button the box does not have, so only the request's
    // buttons change; a YesNo box gets 예 and 아니요 only.
    const std::pair<QMessageBox::StandardButton, const char16_t*> texts[] = {
        {QMessageBox::Yes, u"예"}, {QMessageBox::No, u"아니요"}, {QMessageBox::Ok, u"확인"}, {QMessageBox::Cancel, u"취소"}};
    for (const auto& [which, text] : texts)
        if (QAbstractButton* b = box.button(which); b && !hasHangul(b->text()))
            b->setText(QString::fromUtf16(text));
}
} // namespace

bool loadQtKorean()
{
    static QTranslator* installed = nullptr;
    // A later call returns true without loading again; a failed attempt leaves the pointer null,
    // so the next call tries again.
    if (installed)
        return true;
    // Parented to the application object; on a failed load or install it is deleted here, so
    // nothing stays installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

Prompt& prompt()
{
    static MessageBoxPrompt real;
    // The installed prompt wins for as long as its pointer is set.
    return installed() ? *installed() : real;
}

void setPrompt(Prompt* p) { installed() = p; }

void showInfo(const QString& text, const QString& title)
{
    prompt().ask({PromptIcon::Information, PromptButtons::Ok, text, title, PromptAnswer::Ok});
}

void showWarning(const QString& text, const QString& title)
{
    prompt().ask({PromptIcon::Warning, PromptButtons::Ok, text, title, PromptAnswer::Ok});
}

void showCritical(const QString& text, const QString& title)
{
    prompt().ask({PromptIcon::Critical, PromptButtons::Ok, text, title, PromptAnswer::Ok});
}

bool askYesNo(const QString& text, const QString& title)
{
    // Any answer but Yes counts as false, including Cancel from a prompt that gives it.
    return prompt().ask({PromptIcon::Question, PromptButtons::YesNo, text, title, PromptAnswer::No})
        == PromptAnswer::Yes;
}

bool askYesNoCritical(const QString& text, const QString& title)
{
    return prompt().ask({PromptIcon::Critical, PromptButtons::YesNo, text, title, PromptAnswer::No}) == PromptAnswer::Yes;
}

QString askText(const QString& text, const QString& title, const QString& defaultText)
{
    return prompt().askText({text, title, defaultText});
}

PromptAnswer MessageBoxPrompt::ask(const PromptRequest& r)
{
    // Icon and buttons are mapped case by case; a value with no case keeps NoIcon or Ok.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.icon) {
    case PromptIcon::None: break;
    case PromptIcon::Information: icon = QMessageBox::Information; break;
    case PromptIcon::Warning: icon = QMessageBox::Warning; break;
    case PromptIcon::Critical: icon = QMessageBox::Critical; break;
    case PromptIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (r.buttons) {
    case PromptButtons::Ok: buttons = QMessageBox::Ok; break;
    case PromptButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case PromptButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case PromptButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox box(icon, r.title, r.text, buttons, QApplication::activeWindow());
    box.setDefaultButton(toButton(r.defaultAnswer));
    koreanButtons(box);
    // exec blocks in a local event loop until a button is pressed; any result but Yes, No or
    // Cancel becomes Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    default: return PromptAnswer::Ok;
    }
}

QString MessageBoxPrompt::askText(const TextRequest& r)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(QApplication::activeWindow(), r.title, r.text, QLineEdit::Normal, r.defaultText, &ok);
    // An empty field after OK and a cancel both return an empty text.
    return ok ? typed : QString();
}

} // namespace core

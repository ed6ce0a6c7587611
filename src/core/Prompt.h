#pragma once
// Every message box and question of the program goes through here. The program installs the
// real one (QMessageBox); tests install a scripted one that records what was asked and answers.
#include <QString>

class QWidget;

namespace core {

enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
    PromptIcon icon = PromptIcon::Information;
    PromptButtons buttons = PromptButtons::Ok;
    QString text;
    QString title;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

// A text question (an input box): the text above the field (lines joined by CR LF), the title
// and the text the field starts with.
struct TextRequest {
    QString text;
    QString title;
    QString defaultText;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer ask(const PromptRequest& request) = 0;
    // The text typed, or an empty text when the operator cancelled. A prompt that asks no text
    // questions answers every one as cancelled.
    virtual QString askText(const TextRequest& request)
    {
        (void)request;
        return QString();
    }
};

// The prompt in use (the message-box one unless another was installed).
Prompt& prompt();
// Installs p (not owned); nullptr restores the message-box prompt.
void setPrompt(Prompt* p);

// The shapes the program uses.
void showInfo(const QString& text, const QString& title);
void showWarning(const QString& text, const QString& title);
void showCritical(const QString& text, const QString& title);
// Question icon, Yes and No, No the default; true for Yes.
bool askYesNo(const QString& text, const QString& title);
// The same with the error icon, for a question whose Yes destroys something.
bool askYesNoCritical(const QString& text, const QString& title);
// An input box with OK and Cancel; the text typed, or "" on Cancel.
QString askText(const QString& text, const QString& title, const QString& defaultText = QString());

// Installs Qt's own Korean texts (qtbase_ko) in the application: the buttons of the message
// boxes, the text fields' menus and the file dialogs speak Korean. False when the translation
// is not installed; the message boxes then still show Korean button texts (below).
bool loadQtKorean();

// The messages of a save or a delete that the database did not take.
inline const QString kSaveFailedTitle = QStringLiteral("저장오류");
inline const QString kSaveFailedText = QStringLiteral("자료를 저장하는 중 오류가 발생되었습니다.");
inline const QString kDeleteFailedTitle = QStringLiteral("삭제오류");
inline const QString kDeleteFailedText = QStringLiteral("자료를 삭제하는 중 오류가 발생되었습니다.");

// The message-box prompt; parent of the boxes is the active window. Its buttons read "예",
// "아니요", "확인" and "취소" (Qt's Korean texts where loaded, else these).
class MessageBoxPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptRequest& request) override;
    QString askText(const TextRequest& request) override;
};

} // namespace core

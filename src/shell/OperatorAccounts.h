#pragma once
// The operator accounts (table 사용자코드) as the accounts window edits them: list, save and
// delete with their questions, messages and rules. Passwords are never read back: the list
// holds code, name and grade only, a password is stored as its hash, and an empty password on
// the save of an existing account leaves the stored one unchanged.
#include <QList>
#include <QString>

namespace shell {

struct OperatorRow {
    QString code;  // trimmed
    QString name;  // trimmed
    int grade = 2; // 0 administrator, 1 user, anything else a user who may only look
};

// 0 "관리자", 1 "사용자1", any other grade "사용자2".
QString gradeCaption(int grade);
// The grade an option stands for: 0 and 1 as they are, anything else 2.
int normalisedGrade(int grade);

inline const QString kInputTitle = QStringLiteral("입력 정보확인");
inline const QString kInputText = QStringLiteral("자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.");
inline const QString kLastAdminText = QStringLiteral("반드시 하나 이상의 관리자 등급의 자료가 존재하여야 합니다.");
inline const QString kLastAdminDeleteTitle = QStringLiteral("삭제불가");
inline const QString kLastAdminSaveTitle = QStringLiteral("저장불가");


class OperatorAccounts {
public:
    enum class Outcome {
        Inserted,  // a new account
        Updated,   // an existing account changed
        Deleted,
        Declined,  // the operator answered No
        Refused,   // a rule or a right refused it; the message has been shown
        Invalid,   // code or name missing; the message has been shown
        Failed,    // the database did not take it; the message has been shown
    };

    // Every account in code order.
    QList<OperatorRow> ListOperatorRows() const;
    // The accounts list as a workbook (the list's own query: no password goes into it).
    // Returns the path written, empty when nothing was.
    static QString ExportList();

    // The rights of the logged-in operator: only an administrator changes accounts. Shows
    // "권한제한" and returns false otherwise.
    static bool mayChange();

    // Inserts or updates the account of this code after the question. The texts are trimmed;
    // an empty password keeps the stored one of an existing account. No save leaves the
    // program without an administrator.
    Outcome SaveOperatorRow(const QString& code, const QString& name, const QString& password, int grade,
                            OperatorRow* saved = nullptr);
    // Deletes the account of this code after the question (titled with nameField); the last
    // administrator cannot be deleted.
    Outcome deleteOperator(const QString& code, const QString& nameField);

    // True when more than one administrator account exists.
    bool HasSecondAdministrator() const;
    // The number of accounts (0 before the first administrator is made); -1 when the table
    // cannot be read.
    static int accountCount();
    // Stores the first administrator (grade 0) of an installation without accounts. The
    // password is typed twice; messages are shown for what is missing or does not match.
    static bool createFirstAdministrator(const QString& code, const QString& name, const QString& password,
                                         const QString& repeated);

private:
    // The stored grade of the account, or -1 when there is none.
    int storedGrade(const QString& code, int* rows) const;
};

} // namespace shell

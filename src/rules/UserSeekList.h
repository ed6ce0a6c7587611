#pragma once
// The list of users beside the personal-holiday and roster editors (the seek grid TDBGSeek):
// every user whose department is in 부서코드 (or the users of one department), read once into
// memory with card, name, department code and name. The operator orders it by a column and the
// current user stays current; typing a card moves it to the first user at or after the text.
// The search runs over the loaded list, never as a query made of keystrokes.
#include <QList>
#include <QString>
#include <QVariantList>

namespace rules {

struct SeekUser {
    QString card;     // 카드번호 as stored
    QString name;     // 사용자명
    QString deptCode; // 부서코드
    QString deptName; // 부서명
};

class UserSeekList {
public:
    enum Column { Card = 0, Name = 1, DeptCode = 2, DeptName = 3 };

    // Every user with a department row, in card order; the first user is current. False
    // (logged under owner) when the users cannot be read; the list is then empty.
    bool load(const QString& owner);
    // The users of one department, the same way.
    bool loadDepartment(const QString& owner, const QString& departmentCode);

    const QList<SeekUser>& users() const { return users_; }
    int size() const { return int(users_.size()); }
    // -1 when the list is empty.
    int current() const { return current_; }
    void setCurrent(int row);
    QString currentCard() const;

    // The column the list is ordered by (ascending).
    int sortColumn() const { return sortColumn_; }
    // Orders the list by column; the current user stays current (the last user when the card
    // is not found).
    void sortBy(int column);

    // Makes current the first user, in the present order, whose card is not less than text
    // (compared as texts, untrimmed); when there is none, the last user. In card order this is
    // a binary search.
    void seek(const QString& text);

private:
    bool read(const QString& owner, const QString& condition, const QVariantList& values);
    QList<SeekUser> users_;
    int current_ = -1;
    int sortColumn_ = Card;
};

} // namespace rules

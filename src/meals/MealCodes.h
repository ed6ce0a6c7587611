#pragma once
// The meal codes (table 식사코드) as the meal code editor keeps them: for each meal terminal up
// to five meal kinds, each with a time window of the day and a price. The list and its query,
// the meal terminals for reference, save and delete with their questions and messages. Every
// value is bound; a typed code searched for is a prefix, with the wildcard letters taken as
// they are.
#include "core/ExcelListExport.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace meals {

// The meal kinds, stored as the caption of the chosen option, in option order.
inline const QStringList kMealKinds = {QStringLiteral("조식"), QStringLiteral("중식"), QStringLiteral("석식"),
                                       QStringLiteral("간식1"), QStringLiteral("간식2")};

inline const QString kMealCodeWindow = QStringLiteral("frm식사코드");
inline const QString kNoMealTerminalText =
    QStringLiteral("식수관련 단말기 정보가 없습니다. 단말기정보를 먼저 등록후 사용하세요?.");
inline const QString kNoMealTerminalTitle = QStringLiteral("단말기정보 오류");
inline const QString kNoCodeText = QStringLiteral("단말기코드가 입력되지 않았습니다. 우측 단말기정보를 참고바랍니다.");
inline const QString kNoCodeTitle = QStringLiteral("입력 정보확인");
inline const QString kMidnight = QStringLiteral("00:00:00");

// One row of the meal code list, as its cells show it.
struct MealCodeRow {
    QString code;  // trimmed
    QString kind;  // trimmed
    QString start; // trimmed "HH:mm:ss"
    QString end;
    QString price; // "#,###,##0"

    bool operator==(const MealCodeRow&) const = default;
};

// One meal terminal of the reference list.
struct MealTerminalRow {
    QString code;  // trimmed
    QString place; // trimmed
};

// What the editor's fields hold.
struct MealCodeFields {
    QString code;
    int option = 0;   // index into kMealKinds, -1 when none is selected
    QString start;    // "HH:mm:ss", blank when the box was emptied
    QString end;
    qint64 price = 0;
};

class MealCodeEditor {
public:
    enum class Outcome {
        Inserted,   // a new pair stored
        Updated,    // the stored pair's times and price changed (its ID kept)
        Deleted,
        Declined,   // the operator answered No
        Invalid,    // no code typed; the message has been shown
        NoTerminal, // no meal terminal when the window opened; the message has been shown
        Ambiguous,  // more than one row of the pair is stored: nothing written, nothing shown
        NotFound,   // delete found no row of the pair: nothing removed
        Failed,     // the database did not take it; the message has been shown
    };

    // The list query: the whole table, or with search set and a code typed, the codes that
    // begin with the trimmed typed text; in code and start-time order.
    static core::ListQuery listQuery(bool search, const QString& typedCode);
    // Runs the list query and remembers it as LastListQuery.
    QList<MealCodeRow> ListMealCodes(bool search, const QString& typedCode);
    const core::ListQuery& LastListQuery() const { return lastListQuery_; }

    // The meal terminals (단말기용도 0) in code order; decides HasMealTerminal.
    QList<MealTerminalRow> ListMealTerminals();
    bool HasMealTerminal() const { return hasMealTerminal_; }

    // The fields of a list row: the option whose caption equals the kind exactly, -1 when none
    // does (the window then leaves its options as they are).
    static int optionOf(const QString& kind);
    static MealCodeFields fieldsOf(const MealCodeRow& row);
    // ClearMealCodeFields: a single blank as the code, 조식, both times 00:00:00, price 0.
    static MealCodeFields clearedFields();

    // Stores the pair of the fields after its question: updates the stored row of the pair, or
    // inserts a new one. An emptied time box stores 00:00:00. *saved receives the list row.
    Outcome SaveMealCode(const MealCodeFields& fields, MealCodeRow* saved = nullptr);
    // Deletes the pair that a list row shows, after the question titled with it.
    Outcome deleteMealCode(const QString& code, const QString& kind);

    // The Excel button: LastListQuery written as the meal code list. Returns the path written.
    QString exportList() const;

private:
    core::ListQuery lastListQuery_ = listQuery(false, QString());
    bool hasMealTerminal_ = false;
};

} // namespace meals

#pragma once
// What the groupware windows of site "00543" and "00544" decide, apart from their widgets:
//   - the word the live event list shows for a signal code (signalWord);
//   - the event entered by hand in the groupware window frmOracle (GroupwareEntry): checked,
//     written to the work log as "Oracle" / "임의 자료 Insert" and pushed into the groupware
//     table through the main window's groupware push, which deletes no queue row for it.
#include <QString>

namespace interfaces {

// Site "00543": "01" 출근, "02" 퇴근; site "00544": "00" 출입, "01" 출근, "02" 퇴근, "03" 외출,
// "04" 귀사; every other code (and every other site) as it is.
QString signalWord(const QString& site, const QString& signalCode);

inline const QString kEntryTitle = QStringLiteral("입력 정보확인");
inline const QString kEntryCardText = QStringLiteral("카드번호는 16진수 8자리로 입력하십시오.");
inline const QString kEntryDateText = QStringLiteral("일자를 확인후 다시 입력하십시오.");
inline const QString kEntryTimeText = QStringLiteral("시각을 확인후 다시 입력하십시오.");
inline const QString kEntryModeText = QStringLiteral("출근 또는 퇴근을 선택하십시오.");

struct GroupwareEvent {
    QString cardNo; // 8 hexadecimal digits
    QString date;   // "yyyy-MM-dd"
    QString time;   // "HH:mm:ss" (or "HH:mm")
    QString mode;   // "01" check-in, "02" check-out
};

class GroupwareEntry {
public:
    enum class Outcome {
        Refused, // the operator may not act (nothing written)
        Invalid, // an entry is not valid: its message was shown, nothing written
        Pushed,  // written to the groupware table (or passed over as the push decides)
        Failed,  // the push failed: its message was shown
    };
    // The entry's checks, the work-log line and the push.
    Outcome submit(const GroupwareEvent& event);
};

} // namespace interfaces

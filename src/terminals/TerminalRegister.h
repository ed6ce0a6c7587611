#pragma once
// The terminal register (table 단말기정보) as its window frm단말기정보 edits it: the list, the
// editor's values and checks, saving a terminal with its default settings rows, deleting one
// with everything that belongs to its code, and the list as a workbook.
//
// Save and delete change what the main window's shared links are built from, so both tear the
// links down, write, rebuild the dashboard's terminal tree and build the links again. While any
// window runs a terminal job on a link they refuse instead, and nothing is torn down. The rows
// are written in one transaction begun after the operator answered the question; a failure
// rolls back, is logged and shown, and the tree and links are rebuilt all the same.
#include "core/ExcelListExport.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

namespace terminals {

inline const QString kRegisterName = QStringLiteral("frm단말기정보");

inline const QString kToolbarRefusedText = QStringLiteral("단말기관리 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.");
inline const QString kInputText = QStringLiteral("자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.");
inline const QString kInputTitle = QStringLiteral("입력 정보확인");
inline const QString kServerPortText =
    QStringLiteral("통신방식 Server 모드에서는 단말기 Port 값을 중복하여 설정 할 수 없습니다.");
inline const QString kServerPortTitle = QStringLiteral("단말기 Port 확인");
inline const QString kModeMixTitle = QStringLiteral("사용방식 오류");
inline const QString kModeMixText =
    QStringLiteral("VORAN KX1 단말기의 통신방식 Client 및 Server 두가지를 동시에 사용 할 수 없습니다.\r\n\r\n"
                   "통신방식을 한가지만 사용하십시오.");
inline const QString kDeleteWarnText =
    QStringLiteral("단말기환경, 사용자카드등록등 단말기정보와 관련된 모든 자료가 삭제됩니다. 확인하십시오.");
inline const QString kDeleteWarnTitle = QStringLiteral("자료삭제확인");
inline const QString kFinderBlockedText =
    QStringLiteral("자료받기 폼이 실행중일 경우 자동등록 작업을 지원하지 않습니다.");
inline const QString kFinderBlockedTitle = QStringLiteral("자료받기 확인");

// What every change of the register does around its writes (the register window's save and
// delete, the LAN finder's registration): the shared links go down first, and afterwards the
// dashboard's terminal tree is rebuilt, the KX1 link types checked where asked, and the links
// built again from the written rows.
void closeSharedLinks();
void rebuildTreeAndLinks(bool warnModeMix);
// Runs the writes in one transaction on the main connection. Returns the failure's text, empty
// when everything was committed; on a failure nothing of the writes stays.
QString inOneTransaction(const std::function<bool(QString*)>& writes);

// Link types as 통신구분 stores them.
enum LinkType { kSerialLink = 0, kClientLink = 1, kServerLink = 2 };

// The columns of the terminal list; the last four are hidden and carry values to the editor.
enum ListColumn { ColCode, ColPlace, ColKind, ColLinkType, ColComPort, ColAddress, ColTcpPort, ColUse, ListColumns };

// Texts of the list and of the editor's options.
QString kindCaption(int option);      // option 0..4; 3 is "Q800" in the QELM edition
QString kindText(int stored);         // the list's text; any stored value above 3 reads "KDR-610"
int kindOption(const QString& text);
QString linkTypeText(int stored);     // "RS-232C", "Client", anything else "Server"
int linkTypeOption(const QString& text);
QString useCaption(int option);       // option 2 is "출입용" at site 00263
QString useText(int stored);          // the list's text (always "출근전용" for 2)
int useOption(const QString& text);

// What the window shows around its editor, by edition and site.
struct RegisterFace {
    QString caption;            // "단말기정보", or "지문인식기 등록" in the QELM and Orlev_Comp editions
    QStringList useCaptions;    // the four use options
    bool useOption3Enabled = true;
    bool useOption0Lowered = false; // site 00263: "식수전용" stands where "퇴근전용" stood
};
RegisterFace registerFace();

// Which port and address fields a link type shows.
struct FieldLayout {
    bool comPort = false;
    bool address = false;
    bool tcpPort = false;
};
FieldLayout fieldLayout(int linkType);

// The editor: one terminal record and the device number of its settings row, as typed.
struct TermEntry {
    QString code = QStringLiteral(" ");
    QString place = QStringLiteral(" ");
    int kind = 3;          // option 0..4
    int linkType = kClientLink;
    QString comPort = QStringLiteral("1");
    QString address = QStringLiteral(" ");
    QString tcpPort = QStringLiteral("3000");
    int use = 1;           // option 0..3
    QString deviceNo = QStringLiteral("1");
};

// Leaving the COM-port field: a number from 1 to 10 stays, anything else becomes "1".
QString comPortAfterLeave(const QString& typed);
// Leaving the TCP-port field: a number stays, anything else becomes "3000".
QString tcpPortAfterLeave(const QString& typed);

class TerminalRegister {
public:
    // --- The list and the editor ----------------------------------------------------------
    // Every terminal in code order, eight cells each (ListColumn). The query is kept for the
    // workbook. A list that cannot be read is logged and comes back empty.
    QList<QStringList> TermListLoad();
    // The new-entry defaults.
    static TermEntry TermNewEntry();
    // A list row into the editor, with the device number of the terminal's settings row; an
    // empty row gives the new-entry defaults.
    static TermEntry TermRowToFields(const QStringList& row);
    // 기기번호 of the terminal's settings row, 1 when it has none.
    static int TermDeviceNoLoad(const QString& code);

    // --- Saving ----------------------------------------------------------------------------
    enum class Outcome {
        Inserted,  // a new terminal with its default rows
        Updated,   // an existing terminal; its default rows completed and 기기번호 written
        Declined,  // the operator answered No
        Skipped,   // the code stands more than once in the register: nothing asked or written
        Invalid,   // the input was refused with "입력 정보확인"
        PortTaken, // a Server port another terminal uses: "단말기 Port 확인"
        Failed,    // the database refused; rolled back, logged and shown
        Busy,      // a terminal job holds a link: "단말기 작업중", nothing torn down
        Deleted,
        Nothing,   // nothing to act on
    };
    enum class Focus { None, Code, ComPort, TcpPort, DeviceNo };
    struct SaveResult {
        Outcome outcome = Outcome::Nothing;
        QStringList cells; // the list row of the saved terminal (Inserted, Updated)
        Focus focus = Focus::None;
        // After an answer (or a code that stands twice) the editor is loaded again from the list.
        bool reloadFields() const
        {
            return outcome == Outcome::Inserted || outcome == Outcome::Updated || outcome == Outcome::Declined
                || outcome == Outcome::Skipped;
        }
    };

    // The save button: refuses while a terminal job holds a link; otherwise tears the shared
    // links down, runs TermDataSave, rebuilds the terminal tree, warns of mixed KX1 link types
    // and builds the links again, whatever the save's outcome.
    SaveResult save(const TermEntry& entry);
    // Checks the entry, asks, and writes the row with its default rows in one transaction.
    SaveResult TermDataSave(const TermEntry& entry);
    // True when a Server terminal may listen on this port: no other terminal (of any kind or
    // link type) has it. mode "ADD" for a new code, anything else for an existing one.
    static bool ChkServerPort(const QString& mode, const QString& code, int port);
    // Warns when KX1 terminals use both Client and Server links.
    static void ChkCommModeMix();

    // --- Deleting --------------------------------------------------------------------------
    // The delete button for the terminal of the selected list row (not the code field): the
    // warning, the question titled with the place field, then the terminal's rows of six
    // tables in one transaction, the tree and the links rebuilt.
    Outcome deleteTerminal(const QString& selectedCode, const QString& placeField);

    // --- The list as a workbook -------------------------------------------------------------
    // Returns the path written, empty when none was.
    QString ExportList() const;

private:
    core::ListQuery listQuery_;
};

} // namespace terminals

#pragma once
// The settings of the configuration tab of frm사용자등록2 as values, and the rules over them: the
// layout by terminal family (User_CfgView's first half), the stored row shown on the editable
// side and the blank read-back side (its second half), what a terminal's reply shows on the
// read-back side, the comparison that colours the labels, the copy of the read-back values, and
// the two stores into 단말기환경 (byte family and ASCII family). No widgets: the tab's panel
// binds a Side to its controls.
//
// One Side holds every setting of one panel, named after the editable control (the read-back
// twin is the same name with "Term"). Number boxes are texts (an empty box is ""); an option
// group is the index of its selected button, -1 when none is; a list is the index of its
// selected entry, -1 when none is.
#include "link/proto/ByteConfigBlock.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>

#include <array>
#include <optional>

namespace users {

// The fixed entries of the configuration tab's relay combos and card/fingerprint combos.
QStringList relayTypeEntries();
QStringList cardFingerEntries();

} // namespace users

namespace users::cfg {

enum class Family { Ascii, Byte };
// Kind "3" (KX1) and "4" (KDR-610) are the byte family; every other kind, "" too, the ASCII one.
Family familyOfKind(const QString& kind);

inline constexpr int kModes = 10;

struct Side {
    std::array<QString, 2> txtMCard;
    QString txtCompCode, txtDeviceID;
    QStringList txtCurrModeList; // "0:출입" .. "9:…"
    int txtCurrMode = -1;
    int optSig = 0, optReadType = 0, optReadTime = 0, OptCardRead = 0, OptSch = 0, OptAlarm = 0, optNAND = 0;
    int cboR1Type = -1, cboR2Type = -1;
    QString txtR1Time, txtR2Time;
    std::array<QString, kModes> txtMenu;
    std::array<QTime, 2 * kModes> DTPTime; // an invalid time: the box holds none
    std::array<bool, kModes> chkMenu{};
    QString txtPRXkpID, TDBNTxDelayTime;
    int cboCardFNG = -1;
    // Byte family only.
    QString txtBackLight;
    bool chk아이콘한글 = false;
    QString txtServerIP, txtServerPort;
    std::array<QString, 3> txtIP;
    bool chkDHCP = false;
    std::array<QString, 3> txt광고;
    bool chk광고 = false;
    int cbo시간위치 = -1;
    QString txt시간보정, txtModeTime;
    int cbo주장치 = -1;
    bool chk근태연동 = false, chk경계그림 = false;
};

// How the tab is laid out for a family (the same on both panels).
struct Layout {
    Family family = Family::Ascii;
    QString ModelText;          // "KX1", "KDR-610" or ""
    QStringList relayEntries;   // 3 (byte) or 6 (ASCII) entries
    QStringList nandCaptions;   // "누적"/"자동정리" or "저장함"/"저장안함"
    QString row180Caption;      // "화면조명시간" or "현설정코드"
    QString row525Caption;      // "Server IP" or "출입통제신호"
    QString row885Caption;      // "단말기 IP" or "카드연속사용"
    QString txDelayCaption;     // "시스템 볼륨" or "신호수신속도"
    int txDelayMax = 9;         // 100 or 9
    bool byteFamily() const { return family == Family::Byte; }
};
Layout layoutFor(const QString& kind);

// The fixed lists of the byte family.
QStringList timePositionEntries();   // "0:중앙", "1:위", "2:아래"
QStringList controllerEntries();     // "00:미사용" .. "12:VORAN R6"
// "k:" and the trimmed name, for k = 0 to 9.
QStringList currentModeEntries(const std::array<QString, kModes>& names);

// The terminal's kind from 단말기정보 ("" when the code has none); *ok false when the query
// failed (logged).
QString terminalKind(const QString& code, bool* ok = nullptr);

// The terminal's 단말기환경 row by column name; nothing when it has no row (or more than one).
// *ok false when the query failed (logged).
std::optional<QVariantMap> readSettingsRow(const QString& code, bool* ok = nullptr);

// The editable side from the stored row (tables A and B), or the defaults when there is none
// (table C); the side keeps what an assignment that fails does not set.
void showStored(Side& s, const std::optional<QVariantMap>& row, const Layout& layout);
// The read-back side reset to its blank values (table D).
void resetReadBack(Side& s, const Layout& layout);

// The read-back side from a byte-family block. A list position beyond its list leaves that list
// as it was; the names of the steps that failed are returned.
QStringList showByteBlock(Side& term, const proto::DecodedByteConfig& d, const Layout& layout);
// The read-back side from an ASCII "CFG_RD" reply (a step whose bytes the reply lacks is left).
void showAsciiReply(Side& term, proto::ByteView frame, const Layout& layout);

// Label colours: ctTextLabel element -> colour. chk광고 (byte family) is element kAdvertBox.
inline constexpr int kAdvertBox = -1;
inline const QColor kSame(224, 224, 224);
inline const QColor kDifferent(255, 192, 192);
inline const QColor kAdvertSame(131, 199, 254);
QMap<int, QColor> compareByte(const Side& ed, const Side& term, const Layout& layout);
// A label whose stored side has no option selected is not in the map (it keeps its colour).
QMap<int, QColor> compareAscii(const Side& ed, const Side& term, const Layout& layout);

// Every read-back value into the editable side (User_CfgCopyTermValues).
void copyReadBack(Side& ed, const Side& term);

// --- Stores ----------------------------------------------------------------------------------
struct StoreResult {
    // DeviceNo: 기기번호 is a number that no frame carries (outside 0-255); nothing is stored.
    enum class Outcome { Stored, Invalid, NoRow, Failed, DeviceNo };
    Outcome outcome = Outcome::Stored;
    QString setting; // Invalid: the caption of the setting that cannot be converted
};
// The byte family's store. block: the last block read from this terminal, or nothing (then
// every column and pair the block would give keeps its stored value, 회사명 and 준비중문구 too).
StoreResult storeByte(const QString& code, const Side& ed, const Layout& layout,
                      const std::optional<std::array<proto::Byte, proto::ByteConfigBlock::kSize>>& block);
StoreResult storeAscii(const QString& code, const Side& ed, const Layout& layout);

// The columns of the row the byte block is built from (CP949 bytes for texts).
proto::ByteSettingsRow byteSettingsRow(const QVariantMap& row);

// --- Clock ------------------------------------------------------------------------------------
// The shown clock one second on ("yyyy-MM-dd HH:mm:ss"); nothing when the text is no valid time.
std::optional<QString> clockTick(const QString& shown);

} // namespace users::cfg

/*
 * Converts a terminal's settings between the stored 단말기환경 row, the replies read back from the
 * terminal and the flat Side values the tab's panels show, and compares the two sides to colour
 * their labels. readSettingsRow turns the row into a map keyed by column name, and showStored
 * unpacks that map onto the editable side. Packed text columns are padded with '0' and read as
 * two-character pairs by position. The read-back side is reset by resetReadBack and then filled by
 * showByteBlock or showAsciiReply. compareByte or compareAscii, chosen by family, then gives the
 * colour of each label, and the functions that take a Layout read the family and relay list from
 * it.
 */
#include "configuration/ConfigSettings.h"

#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Text.h"
#include "core/db/Sql.h"
#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/ColumnText.h"
#include "registration/RegisterNames.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>

namespace users {

// The leading digit of each entry is the key that listSearch matches, with a key length of 1. The
// byte family's Layout keeps only the first three entries.
QStringList relayTypeEntries()
{
    return {QStringLiteral("0:미사용"),   QStringLiteral("1:등록카드"), QStringLiteral("2:미등록카드"),
            QStringLiteral("3:잔액만족"), QStringLiteral("4:잔액부족"), QStringLiteral("5:타이머")};
}

// showStored accepts a stored value for cboCardFNG only when it is below this list's size, that is
// 0 or 1.
QStringList cardFingerEntries() { return {QStringLiteral("0:지문만 검사"), QStringLiteral("1:카드확인후 지문검사")}; }

} // namespace users

namespace users::cfg {

namespace {

// The window name under which query failures in this file are logged.
const QString& kWindow = kRegisterWindowName;

// The columns of 단말기환경 the tab reads.
const QStringList kColumns{
    QStringLiteral("관리자1"),     QStringLiteral("관리자2"),   QStringLiteral("회사코드"),   QStringLiteral("기기번호"),
    QStringLiteral("출입신호"),    QStringLiteral("카드읽기방식"), QStringLiteral("카드읽기속도"), QStringLiteral("카드읽기"),
    QStringLiteral("접점1방식"),   QStringLiteral("접점1시간"), QStringLiteral("접점2방식"),  QStringLiteral("접점2시간"),
    QStringLiteral("메뉴사용"),    QStringLiteral("메뉴이름"),  QStringLiteral("현설정모드"), QStringLiteral("메뉴시각"),
    QStringLiteral("방범키패드"),  QStringLiteral("키패드번호"), QStringLiteral("신호처리시간"), QStringLiteral("예약1"),
    QStringLiteral("메뉴수동조작"), QStringLiteral("메모리"),   QStringLiteral("시간"),       QStringLiteral("LAN"),
    QStringLiteral("화면"),        QStringLiteral("소리"),      QStringLiteral("광고"),       QStringLiteral("키패드"),
    QStringLiteral("회사명"),      QStringLiteral("메뉴조건"),  QStringLiteral("카드사용자"), QStringLiteral("접점1확장"),
    QStringLiteral("접점2확장"),   QStringLiteral("준비중문구"), QStringLiteral("지문"),      QStringLiteral("Last예약")};

// A number column as the box shows it: a whole number without a fraction; nothing for Null or
// a value that is no number.
std::optional<QString> numText(const QVariant& v)
{
    // A Null value and a value that fails to parse both give nothing.
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // A whole value drops its fraction: "12.0" gives "12", while "12.5" stays "12.5".
    if (d == qint64(d))
        return QString::number(qint64(d));
    return QString::number(d);
}

// Only a whole number gives a value. For example "3.5" stays "3.5" in numText, toInt then fails
// and the result is nothing, as it is for Null or for text.
std::optional<int> numValue(const QVariant& v)
{
    const auto t = numText(v);
    bool ok = false;
    const int n = t ? t->toInt(&ok) : 0;
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The packed column's text: trimmed, "0" up to its width (a Null column reads as "").
QString padded(const QVariant& v, int width)
{
    QString t = v.isNull() ? QString() : v.toString().trimmed();
    // Padding goes on the right, so "12" at width 4 reads "1200" and Null reads "0000". A longer
    // text is kept whole, not cut.
    if (t.size() < width)
        t += QString(width - t.size(), QLatin1Char('0'));
    return t;
}

// The two characters from a (from 1) read as the block builder reads a column's pair. Every
// character keeps its place (one outside Latin-1 becomes '?', no digit).
int hexOf(const QString& t, int a) { return proto::hexPair(t.toLatin1().toStdString(), std::size_t(a - 1)); }

// Joins four pairs into a dotted address in the order given. A column whose pairs run last octet
// first is therefore read by passing the positions backwards, as showStored does with 7, 5, 3, 1.
QString dotted(const QString& t, int a, int b, int c, int d)
{
    return QStringLiteral("%1.%2.%3.%4").arg(hexOf(t, a)).arg(hexOf(t, b)).arg(hexOf(t, c)).arg(hexOf(t, d));
}

// Any pair other than "00" counts as set, "01" and "FF" alike. a counts from 1.
bool flag(const QString& t, int a) { return t.mid(a - 1, 2) != QLatin1String("00"); }

// Leaves the group as it was when n is missing or outside 0..options-1. With options 2, a stored 2
// keeps the side's earlier selection.
void option(int& group, const std::optional<int>& n, int options)
{
    if (n && *n >= 0 && *n < options)
        group = *n;
}

// Entries first..last are selected in turn; the search stops at the first whose first keyLen
// characters are the key, else the last entry that could be selected stays selected.
int listSearch(const QStringList& entries, int first, int last, const std::optional<QString>& key, int keyLen)
{
    // -1 survives only when the range holds no entry at all, as with an empty list.
    int selected = -1;
    // The range is cut at the list's end. Searching 0 to 5 in the byte family's three relay
    // entries with key "4" matches nothing and selects entry 2.
    for (int i = first; i <= last && i < entries.size(); ++i) {
        selected = i;
        if (key && entries.at(i).left(keyLen) == *key)
            break;
    }
    return selected;
}

// A box whose column is Null or not a number keeps what it held before.
void setIfNum(QString& box, const QVariant& v)
{
    if (const auto t = numText(v))
        box = *t;
}

bool equalValues(const QString& a, const QString& b)
{
    // Two blank boxes do not count as equal, so a setting that is empty on both sides is coloured
    // as different.
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    bool okA = false, okB = false;
    const double x = a.trimmed().toDouble(&okA), y = b.trimmed().toDouble(&okB);
    // Numbers compare by value, so "3" and "3.0" match. Any other text must match exactly, spaces
    // included.
    return okA && okB ? x == y : a == b;
}

// Every invalid time shows as "", so two sides that hold no time compare equal.
QString timeText(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

// An index of -1 or past the list gives "", so two sides with no selection compare equal.
QString entryText(const QStringList& list, int index) { return index >= 0 && index < list.size() ? list.at(index) : QString(); }

QColor colour(bool same) { return same ? kSame : kDifferent; }

// The settings both the defaults of a terminal without a row and a blank read-back side give
// alike: company and device codes, current mode, options, relays, schedule, times, alarm,
// keypad, delay, fingerprint and memory, and the byte family's network, screen, sound, advert
// and controller values.
void blankSettings(Side& s, bool byte)
{
    s.txtCompCode = s.txtDeviceID = QStringLiteral("1");
    s.txtCurrMode = 0;
    s.optSig = s.optReadType = s.optReadTime = s.OptCardRead = 0;
    s.cboR1Type = s.cboR2Type = 0;
    s.txtR1Time = s.txtR2Time = QStringLiteral("3");
    s.OptSch = 0;
    s.DTPTime.fill(QTime(0, 0));
    s.OptAlarm = 0;
    s.txtPRXkpID = QStringLiteral("1");
    s.TDBNTxDelayTime = QStringLiteral("0");
    s.cboCardFNG = 0;
    s.optNAND = 0;
    // The ASCII family stops here; the fields below are set only for the byte family.
    if (!byte)
        return;
    s.txtModeTime = QStringLiteral("0");
    s.cbo시간위치 = 0;
    s.txt시간보정 = QStringLiteral("0");
    s.txtServerIP = QStringLiteral("0.0.0.0");
    s.txtServerPort = QStringLiteral("0");
    s.chkDHCP = true;
    s.txtIP.fill(QStringLiteral("0.0.0.0"));
    s.txtBackLight = QStringLiteral("0");
    s.chk아이콘한글 = false;
    s.chkMenu.fill(false);
    // The byte family's delay box takes "100", overriding the "0" set above.
    s.TDBNTxDelayTime = QStringLiteral("100");
    s.txt광고.fill(QStringLiteral("0"));
    s.chk광고 = false;
    s.cbo주장치 = 0;
    s.chk근태연동 = s.chk경계그림 = false;
}

} // namespace

Family familyOfKind(const QString& kind)
{
    const QString k = kind.trimmed();
    // Surrounding spaces are ignored, so " 3" is also the byte family.
    return k == QLatin1String("3") || k == QLatin1String("4") ? Family::Byte : Family::Ascii;
}

Layout layoutFor(const QString& kind)
{
    Layout l;
    l.family = familyOfKind(kind);
    if (l.byteFamily()) {
        // Kind "4" is the only other byte kind, so it takes the second name.
        l.ModelText = kind.trimmed() == QLatin1String("3") ? QStringLiteral("KX1") : QStringLiteral("KDR-610");
        // The byte family offers only the first three relay types, so a type of 3 or more finds no
        // entry in its list.
        l.relayEntries = relayTypeEntries().mid(0, 3);
        l.nandCaptions = {QStringLiteral("누적"), QStringLiteral("자동정리")};
        l.row180Caption = QStringLiteral("화면조명시간");
        l.row525Caption = QStringLiteral("Server IP");
        l.row885Caption = QStringLiteral("단말기 IP");
        l.txDelayCaption = QStringLiteral("시스템 볼륨");
        l.txDelayMax = 100;
    } else {
        l.relayEntries = relayTypeEntries();
        l.nandCaptions = {QStringLiteral("저장함"), QStringLiteral("저장안함")};
        l.row180Caption = QStringLiteral("현설정코드");
        l.row525Caption = QStringLiteral("출입통제신호");
        l.row885Caption = QStringLiteral("카드연속사용");
        l.txDelayCaption = QStringLiteral("신호수신속도");
        l.txDelayMax = 9;
    }
    return l;
}

QStringList timePositionEntries() { return {QStringLiteral("0:중앙"), QStringLiteral("1:위"), QStringLiteral("2:아래")}; }

QStringList controllerEntries()
{
    // The two-digit prefix of each entry is the key that showStored builds from 방범키패드, with a key
    // length of 2.
    return {QStringLiteral("00:미사용"),   QStringLiteral("01:PRX-420"),   QStringLiteral("02:DLV-715"),
            QStringLiteral("03:TOBR-840"), QStringLiteral("04:DLV-860"),   QStringLiteral("05:PRX-290"),
            QStringLiteral("06:WQE-417K"), QStringLiteral("07:PRX-641/DT"), QStringLiteral("08:PRX-641MX"),
            QStringLiteral("09:ZET-730"),  QStringLiteral("10:VORAN R5"),  QStringLiteral("11:QELM-7200"),
            QStringLiteral("12:VORAN R6")};
}

QStringList currentModeEntries(const std::array<QString, kModes>& names)
{
    QStringList out;
    // Entry k is built from name k, so the list always has ten entries, even when names are empty
    // (for example "3:").
    for (int k = 0; k < kModes; ++k)
        out << QString::number(k) + QLatin1Char(':') + names[k].trimmed();
    return out;
}

QString terminalKind(const QString& code, bool* ok)
{
    // An unknown code and a missing row both give "", which familyOfKind treats as the ASCII
    // family. *ok is what separates a failed query from a missing row.
    QSqlQuery q(core::mainConn());
    QString error;
    const bool done = core::db::exec(
        q, QStringLiteral("Select 단말기종류 From 단말기정보 Where 단말기코드 = ? Order By 단말기코드"), {code}, &error);
    if (ok)
        *ok = done;
    if (!done) {
        core::WriteErrLog(kWindow, QStringLiteral("User_CfgView"), core::kUnnumberedError, error);
        return {};
    }
    // Only the first row's kind is used.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

std::optional<QVariantMap> readSettingsRow(const QString& code, bool* ok)
{
    QSqlQuery q(core::mainConn());
    // The rows are read once, in order, and only the first two are looked at.
    q.setForwardOnly(true);
    QString error;
    const bool done = core::db::exec(q,
                                     QStringLiteral("Select ") + kColumns.join(QStringLiteral(", "))
                                         + QStringLiteral(" From 단말기환경 Where 단말기코드 = ? Order By 단말기코드"),
                                     {code}, &error);
    if (ok)
        *ok = done;
    if (!done) {
        core::WriteErrLog(kWindow, QStringLiteral("User_CfgView"), core::kUnnumberedError, error);
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    QVariantMap row;
    // Values are taken by position, so kColumns sets both the order of the select list and the
    // keys of the map.
    for (int i = 0; i < kColumns.size(); ++i)
        row.insert(kColumns.at(i), q.value(i));
    // A second row for the same code makes the result nothing, as if there were no row.
    if (q.next())
        return std::nullopt;
    return row;
}

void showStored(Side& s, const std::optional<QVariantMap>& found, const Layout& layout)
{
    const bool byte = layout.byteFamily();
    // With no row, menu names are set only for the byte family. The ASCII family keeps the names
    // the side already held, and the mode list is built from them before blankSettings selects
    // mode 0.
    if (!found) {
        // Table C: the defaults of a terminal without a row.
        s.txtMCard = {QStringLiteral("FFFFFFFF"), QStringLiteral("FFFFFFFF")};
        if (byte)
            s.txtMenu = {QStringLiteral("출입"),  QStringLiteral("출근"),  QStringLiteral("퇴근"),  QStringLiteral("외출"),
                         QStringLiteral("귀사"),  QStringLiteral("모드5"), QStringLiteral("모드6"), QStringLiteral("모드7"),
                         QStringLiteral("모드8"), QStringLiteral("모드9")};
        s.txtCurrModeList = currentModeEntries(s.txtMenu);
        blankSettings(s, byte);
        return;
    }
    const QVariantMap& row = *found;
    auto col = [&row](const char* name) { return row.value(QString::fromUtf8(name)); };

    // Table A.
    for (int i = 0; i < 2; ++i)
        if (const QVariant v = col(i == 0 ? "관리자1" : "관리자2"); !v.isNull())
            s.txtMCard[i] = v.toString();
    setIfNum(s.txtCompCode, col("회사코드"));
    setIfNum(s.txtDeviceID, col("기기번호"));
    option(s.optSig, numValue(col("출입신호")), 2);
    option(s.optReadType, numValue(col("카드읽기방식")), 2);
    option(s.optReadTime, numValue(col("카드읽기속도")), 3);
    option(s.OptCardRead, numValue(col("카드읽기")), 2);
    // The relay type is matched on the column's first digit against each entry's leading digit.
    // With no number, the last entry in range is selected.
    s.cboR1Type = listSearch(layout.relayEntries, 0, 5, numText(col("접점1방식")), 1);
    setIfNum(s.txtR1Time, col("접점1시간"));
    s.cboR2Type = listSearch(layout.relayEntries, 0, 5, numText(col("접점2방식")), 1);
    setIfNum(s.txtR2Time, col("접점2시간"));
    option(s.OptSch, numValue(col("메뉴사용")), 2);
    // Each mode's name is the ten-wide field starting at position 10k+1, so mode 2 takes positions
    // 21 to 30.
    if (const QVariant v = col("메뉴이름"); !v.isNull())
        for (int k = 0; k < kModes; ++k)
            s.txtMenu[k] = core::MidAnsi(v.toString(), 10 * k + 1, 10);
    s.txtCurrModeList = currentModeEntries(s.txtMenu);
    // The key is one character, so a stored mode of 12 matches no entry and entry 9 stays
    // selected.
    s.txtCurrMode = listSearch(s.txtCurrModeList, 0, 9, numText(col("현설정모드")), 1);
    // There are twenty times of five characters each, two per mode. Time 3 starts at position 16,
    // and a time that does not read as HH:mm becomes 00:00.
    if (const QVariant v = col("메뉴시각"); !v.isNull())
        for (int i = 0; i < 2 * kModes; ++i) {
            const QTime t = QTime::fromString(core::MidAnsi(v.toString(), 5 * i + 1, 5), QStringLiteral("HH:mm"));
            s.DTPTime[i] = t.isValid() ? t : QTime(0, 0);
        }
    option(s.OptAlarm, numValue(col("방범키패드")), 3);
    setIfNum(s.txtPRXkpID, col("키패드번호"));
    setIfNum(s.TDBNTxDelayTime, col("신호처리시간"));
    // The first two characters of the padded 예약1 column pick the card/fingerprint entry, and the
    // next two give optNAND.
    const QString reserve = padded(col("예약1"), 4);
    bool listOk = false;
    if (const int i = reserve.left(2).toInt(&listOk); listOk && i >= 0 && i < cardFingerEntries().size())
        s.cboCardFNG = i;
    s.optNAND = reserve.mid(2, 2) == QLatin1String("00") ? 0 : 1;
    if (!byte)
        return;

    // Table B.
    setIfNum(s.txtModeTime, col("메뉴수동조작"));
    const QString memory = padded(col("메모리"), 8);
    // For the byte family, optNAND comes from the first pair of 메모리 and replaces the value taken
    // from 예약1.
    s.optNAND = memory.left(2) == QLatin1String("00") ? 0 : 1;
    const QVariant clock = col("시간");
    const QString time = padded(clock, 8);
    // The time position is keyed on the sixth character of the padded 시간 column. A Null column
    // gives no key, so the last entry is selected.
    s.cbo시간위치 = listSearch(timePositionEntries(), 0, 2,
                               clock.isNull() ? std::nullopt : std::optional<QString>(time.mid(5, 1)), 1);
    // The correction is the first pair of 시간, as hexOf reads it, minus 30.
    s.txt시간보정 = QString::number(hexOf(time, 1) - 30);
    const QString lan = padded(col("LAN"), 48);
    s.txtServerIP = dotted(lan, 7, 5, 3, 1);
    // The port's two pairs are swapped before parsing: characters 9 to 12 reading "901F" become
    // "1F90", which is 8080.
    const QString port = lan.mid(10, 2) + lan.mid(8, 2);
    bool portOk = false;
    const int portValue = port.toInt(&portOk, 16);
    // Sign characters are refused because toInt would accept them. On refusal, txtServerPort keeps
    // what it held.
    if (portOk && port.size() == 4 && !port.contains(QLatin1Char('+')) && !port.contains(QLatin1Char('-')))
        s.txtServerPort = QString::number(portValue);
    s.chkDHCP = flag(lan, 17);
    // The three further addresses sit in eight-character runs starting at 25, 33 and 41. Each is
    // read backwards, like the server address.
    s.txtIP[0] = dotted(lan, 31, 29, 27, 25);
    s.txtIP[1] = dotted(lan, 39, 37, 35, 33);
    s.txtIP[2] = dotted(lan, 47, 45, 43, 41);
    const QString screen = padded(col("화면"), 16);
    s.txtBackLight = QString::number(hexOf(screen, 1));
    s.chk아이콘한글 = flag(screen, 3);
    // Pair 5-6 is the low byte of the mode mask and pair 7-8 the high byte. Bit k ticks mode k, so
    // a mask of 0x0205 ticks modes 0, 2 and 9.
    const int mask = hexOf(screen, 5) | (hexOf(screen, 7) << 8);
    for (int k = 0; k < kModes; ++k)
        s.chkMenu[k] = (mask >> k) & 1;
    // For the byte family, the delay box shows the first pair of 소리, replacing the 신호처리시간 value
    // read in table A.
    s.TDBNTxDelayTime = QString::number(hexOf(padded(col("소리"), 8), 1));
    const QString adverts = padded(col("광고"), 16);
    for (int i = 0; i < 3; ++i)
        s.txt광고[i] = QString::number(hexOf(adverts, 2 * i + 1));
    s.chk광고 = flag(adverts, 7);
    // The controller comes from the same 방범키패드 column as OptAlarm, padded to two digits. For
    // example 7 gives "07" and matches entry 7, while Null selects entry 12.
    const auto controller = numValue(col("방범키패드"));
    s.cbo주장치 = listSearch(controllerEntries(), 0, 12,
                            controller ? std::optional<QString>(QStringLiteral("%1").arg(*controller, 2, 10, QLatin1Char('0')))
                                       : std::nullopt,
                            2);
    const QString keypad = padded(col("키패드"), 4);
    s.chk근태연동 = flag(keypad, 1);
    s.chk경계그림 = flag(keypad, 3);
}

void resetReadBack(Side& s, const Layout& layout)
{
    // The master cards and names are cleared here because blankSettings sets neither.
    // txtCurrModeList is left as it was.
    s.txtMCard = {QString(), QString()};
    s.txtMenu.fill(QString());
    blankSettings(s, layout.byteFamily());
}

QStringList showByteBlock(Side& t, const proto::DecodedByteConfig& d, const Layout& layout)
{
    QStringList failed;
    // A position is taken only when it is below the list's size. Otherwise the list keeps its
    // value and the step's name is added to the result.
    auto position = [&failed](int& list, int value, int size, const char* name) {
        if (value < size)
            list = value;
        else
            failed << QString::fromUtf8(name);
    };
    // Names in the block are ANSI bytes and go through core::fromAnsi. Codes and addresses are
    // taken with QString::fromStdString.
    auto text = [](const std::string& s) { return core::fromAnsi(QByteArray::fromStdString(s)); };
    t.txtMCard = {QString::fromStdString(d.txtMCard[0]), QString::fromStdString(d.txtMCard[1])};
    t.txtCompCode = QString::number(d.txtCompCode);
    t.txtDeviceID = QString::fromStdString(d.txtDeviceID);
    for (int k = 0; k < kModes; ++k) {
        t.txtMenu[k] = text(d.txtMenu[k]);
        for (int e = 0; e < 2; ++e) {
            // Mode k's two times sit at 2k and 2k+1. An invalid time keeps the side's old time and
            // is reported, for example as "DTPTimeTerm(5)" for mode 2's second time.
            const QTime time = QTime::fromString(QString::fromStdString(d.DTPTime[2 * k + e]), QStringLiteral("HH:mm"));
            if (time.isValid())
                t.DTPTime[2 * k + e] = time;
            else
                failed << QStringLiteral("DTPTimeTerm(%1)").arg(2 * k + e);
        }
    }
    position(t.cboR1Type, d.cboR1Type, int(layout.relayEntries.size()), "cboR1TypeTerm");
    t.txtR1Time = QString::number(d.txtR1Time);
    position(t.cboR2Type, d.cboR2Type, int(layout.relayEntries.size()), "cboR2TypeTerm");
    t.txtR2Time = QString::number(d.txtR2Time);
    t.OptSch = d.OptSch;
    t.txtModeTime = QString::number(d.txtModeTime);
    position(t.cbo주장치, d.cbo주장치, int(controllerEntries().size()), "cbo주장치Term");
    t.txtPRXkpID = QString::number(d.txtPRXkpID);
    t.chk근태연동 = d.chk근태연동;
    t.chk경계그림 = d.chk경계그림;
    t.TDBNTxDelayTime = QString::number(d.TDBNTxDelayTime);
    t.optNAND = d.optNAND;
    position(t.cbo시간위치, d.cbo시간위치, int(timePositionEntries().size()), "cbo시간위치Term");
    t.txt시간보정 = QString::number(d.txt시간보정);
    t.txtServerIP = QString::fromStdString(d.txtServerIP);
    t.txtServerPort = QString::number(d.txtServerPort);
    t.chkDHCP = d.chkDHCP;
    for (int i = 0; i < 3; ++i)
        t.txtIP[i] = QString::fromStdString(d.txtIP[i]);
    t.txtBackLight = QString::number(d.txtBackLight);
    t.chk아이콘한글 = d.chk아이콘한글;
    for (int k = 0; k < kModes; ++k)
        t.chkMenu[k] = d.chkMenu[k];
    for (int i = 0; i < 3; ++i)
        t.txt광고[i] = QString::number(d.txt광고[i]);
    t.chk광고 = d.chk광고;
    return failed;
}

void showAsciiReply(Side& t, proto::ByteView frame, const Layout& layout)
{
    const proto::DecodedConfig d = proto::decodeConfigReply(frame);
    // The frame's last two bytes are never read raw. A frame shorter than two bytes gives none at
    // all.
    const std::size_t end = frame.size() >= 2 ? frame.size() - 2 : 0;
    // raw gives the byte at an offset only below that end, so a short reply leaves the matching
    // setting unchanged.
    auto raw = [&](std::size_t at) -> std::optional<int> { return at < end ? std::optional<int>(frame[at]) : std::nullopt; };
    for (int i = 0; i < 2; ++i)
        if (d.txtMCard[i])
            t.txtMCard[i] = QString::fromStdString(*d.txtMCard[i]);
    if (d.txtCompCode)
        t.txtCompCode = QString::number(*d.txtCompCode);
    if (d.txtDeviceID)
        t.txtDeviceID = QString::fromStdString(*d.txtDeviceID);
    for (int k = 0; k < kModes; ++k)
        if (d.txtMenu[k])
            t.txtMenu[k] = core::fromAnsi(QByteArray::fromStdString(*d.txtMenu[k]));
    // The list is rebuilt after the names so it follows any names the reply carried.
    t.txtCurrModeList = currentModeEntries(t.txtMenu);
    // Byte 19 is the current mode. A value of 10 or more clears the selection to -1.
    if (const auto mode = raw(19))
        t.txtCurrMode = *mode < kModes ? *mode : -1;
    option(t.optSig, d.optSig, 2);
    option(t.optReadType, d.optReadType, 2);
    option(t.optReadTime, d.optReadTime, 3);
    // The relay types come as raw bytes at 184 and 186. Each is taken only when it falls inside
    // the layout's list.
    if (const auto r = raw(184); r && *r < layout.relayEntries.size())
        t.cboR1Type = *r;
    if (d.txtR1Time)
        t.txtR1Time = QString::fromStdString(*d.txtR1Time);
    if (const auto r = raw(186); r && *r < layout.relayEntries.size())
        t.cboR2Type = *r;
    if (d.txtR2Time)
        t.txtR2Time = QString::fromStdString(*d.txtR2Time);
    option(t.OptCardRead, d.OptCardRead, 2);
    option(t.OptSch, d.OptSch, 2);
    // A time is taken only when it is present and valid HH:mm; otherwise the box keeps its earlier
    // time.
    for (int j = 0; j < 2 * kModes; ++j)
        if (d.DTPTime[j]) {
            const QTime time = QTime::fromString(QString::fromStdString(*d.DTPTime[j]), QStringLiteral("HH:mm"));
            if (time.isValid())
                t.DTPTime[j] = time;
        }
    option(t.OptAlarm, d.OptAlarm, 3);
    if (d.txtPRXkpID)
        t.txtPRXkpID = QString::fromStdString(*d.txtPRXkpID);
    if (d.TDBNTxDelayTime)
        t.TDBNTxDelayTime = QString::number(*d.TDBNTxDelayTime);
    option(t.optNAND, d.optNAND, 2);
}

namespace {
// The rows both families compare alike: the master cards, company code, device number, delay,
// relays and memory.
QMap<int, QColor> compareShared(const Side& e, const Side& t, const Layout& layout)
{
    QMap<int, QColor> out;
    const QStringList& relays = layout.relayEntries;
    // The master cards compare as exact texts, while number boxes go through equalValues, so blank
    // boxes count as different.
    out[36] = colour(e.txtMCard[0] == t.txtMCard[0]);
    out[37] = colour(e.txtMCard[1] == t.txtMCard[1]);
    out[11] = colour(equalValues(e.txtCompCode, t.txtCompCode));
    out[12] = colour(equalValues(e.txtDeviceID, t.txtDeviceID));
    out[31] = colour(equalValues(e.TDBNTxDelayTime, t.TDBNTxDelayTime));
    // A relay matches only when both its entry text and its time match.
    out[17] = colour(entryText(relays, e.cboR1Type) == entryText(relays, t.cboR1Type) && equalValues(e.txtR1Time, t.txtR1Time));
    out[18] = colour(entryText(relays, e.cboR2Type) == entryText(relays, t.cboR2Type) && equalValues(e.txtR2Time, t.txtR2Time));
    // Memory matches when both values are zero or both are nonzero.
    out[39] = colour((e.optNAND == 0) == (t.optNAND == 0));
    return out;
}
} // namespace

QMap<int, QColor> compareByte(const Side& e, const Side& t, const Layout& layout)
{
    // Every label set here goes into the map, so each one is recoloured on every call.
    QMap<int, QColor> out = compareShared(e, t, layout);
    // One label covers the icon flag and the backlight together.
    out[13] = colour(e.chk아이콘한글 == t.chk아이콘한글 && equalValues(e.txtBackLight, t.txtBackLight));
    out[14] = colour(e.txtServerIP == t.txtServerIP && e.txtServerPort == t.txtServerPort);
    out[15] = colour(e.txtIP == t.txtIP && e.chkDHCP == t.chkDHCP);
    const QStringList positions = timePositionEntries();
    out[78] = colour(entryText(positions, e.cbo시간위치) == entryText(positions, t.cbo시간위치)
                     && equalValues(e.txt시간보정, t.txt시간보정));
    // This label combines whether the schedule is off on both sides with the manual mode time.
    out[19] = colour((e.OptSch == 0) == (t.OptSch == 0) && equalValues(e.txtModeTime, t.txtModeTime));
    // Mode k's label at 21+k turns same only when the trimmed name, both times and the menu tick
    // all agree.
    for (int k = 0; k < kModes; ++k)
        out[21 + k] = colour(e.txtMenu[k].trimmed() == t.txtMenu[k].trimmed()
                             && timeText(e.DTPTime[2 * k]) == timeText(t.DTPTime[2 * k])
                             && timeText(e.DTPTime[2 * k + 1]) == timeText(t.DTPTime[2 * k + 1])
                             && e.chkMenu[k] == t.chkMenu[k]);
    out[40] = colour(equalValues(e.txt광고[0], t.txt광고[0]));
    out[73] = colour(equalValues(e.txt광고[1], t.txt광고[1]));
    out[74] = colour(equalValues(e.txt광고[2], t.txt광고[2]));
    // The advert box uses kAdvertSame in place of kSame when the two sides agree.
    out[kAdvertBox] = e.chk광고 == t.chk광고 ? kAdvertSame : kDifferent;
    const QStringList controllers = controllerEntries();
    // One label covers the controller entry, both keypad flags and the keypad number.
    out[20] = colour(entryText(controllers, e.cbo주장치) == entryText(controllers, t.cbo주장치)
                     && e.chk근태연동 == t.chk근태연동 && e.chk경계그림 == t.chk경계그림
                     && equalValues(e.txtPRXkpID, t.txtPRXkpID));
    return out;
}

QMap<int, QColor> compareAscii(const Side& e, const Side& t, const Layout& layout)
{
    QMap<int, QColor> out = compareShared(e, t, layout);
    // The current mode compares entry texts, so the same index under different names counts as
    // different.
    out[13] = colour(entryText(e.txtCurrModeList, e.txtCurrMode) == entryText(t.txtCurrModeList, t.txtCurrMode));
    out[14] = colour((e.optSig == 0) == (t.optSig == 0));
    out[15] = colour((e.optReadType == 0) == (t.optReadType == 0));
    // When the editable side has no read time selected, label 16 is left out of the map and keeps
    // its colour.
    if (e.optReadTime >= 0 && e.optReadTime <= 2)
        out[16] = colour(t.optReadTime == e.optReadTime);
    out[35] = colour((e.OptCardRead == 0) == (t.OptCardRead == 0));
    const QStringList cards = cardFingerEntries();
    out[38] = colour(entryText(cards, e.cboCardFNG) == entryText(cards, t.cboCardFNG));
    out[19] = colour((e.OptSch == 0) == (t.OptSch == 0));
    for (int k = 0; k < kModes; ++k)
        out[21 + k] = colour(e.txtMenu[k].trimmed() == t.txtMenu[k].trimmed()
                             && timeText(e.DTPTime[2 * k]) == timeText(t.DTPTime[2 * k])
                             && timeText(e.DTPTime[2 * k + 1]) == timeText(t.DTPTime[2 * k + 1]));
    // When the editable side has no alarm option selected, label 20 is left out of the map.
    if (e.OptAlarm >= 0 && e.OptAlarm <= 2)
        out[20] = colour(t.OptAlarm == e.OptAlarm && equalValues(e.txtPRXkpID, t.txtPRXkpID));
    return out;
}

void copyReadBack(Side& e, const Side& t)
{
    // two turns any nonzero value into 1, including -1. three turns any value below 0 or above 1
    // into 2. As a result, every copied option group ends with a button selected.
    auto two = [](int term) { return term == 0 ? 0 : 1; };
    auto three = [](int term) { return term == 0 ? 0 : term == 1 ? 1 : 2; };
    e.txtMCard = t.txtMCard;
    e.txtCompCode = t.txtCompCode;
    e.txtDeviceID = t.txtDeviceID;
    e.optSig = two(t.optSig);
    e.optReadType = two(t.optReadType);
    e.optReadTime = three(t.optReadTime);
    e.OptCardRead = two(t.OptCardRead);
    e.cboR1Type = t.cboR1Type;
    e.txtR1Time = t.txtR1Time;
    e.cboR2Type = t.cboR2Type;
    e.txtR2Time = t.txtR2Time;
    e.OptSch = two(t.OptSch);
    e.txtMenu = t.txtMenu;
    e.chkMenu = t.chkMenu;
    e.txtCurrMode = t.txtCurrMode;
    e.DTPTime = t.DTPTime;
    e.OptAlarm = three(t.OptAlarm);
    e.txtPRXkpID = t.txtPRXkpID;
    e.TDBNTxDelayTime = t.TDBNTxDelayTime;
    e.cboCardFNG = t.cboCardFNG;
    e.optNAND = two(t.optNAND);
    e.txtBackLight = t.txtBackLight;
    e.chk아이콘한글 = t.chk아이콘한글;
    e.txtServerIP = t.txtServerIP;
    e.txtServerPort = t.txtServerPort;
    e.chkDHCP = t.chkDHCP;
    e.txtIP = t.txtIP;
    e.cbo시간위치 = t.cbo시간위치;
    e.txt시간보정 = t.txt시간보정;
    e.txt광고 = t.txt광고;
    e.chk광고 = t.chk광고;
    e.txtModeTime = t.txtModeTime;
    e.cbo주장치 = t.cbo주장치;
    e.chk근태연동 = t.chk근태연동;
    e.chk경계그림 = t.chk경계그림;
}

proto::ByteSettingsRow byteSettingsRow(const QVariantMap& row)
{
    // Null gives no value. A non-text column holding a number gives its number text (12.0 as
    // "12"). A text column gives its ANSI bytes, even when it holds digits.
    auto v = [&row](const char* name) -> proto::ColumnValue {
        const QVariant value = row.value(QString::fromUtf8(name));
        if (value.isNull())
            return std::nullopt;
        if (const auto n = numText(value); n && value.typeId() != QMetaType::QString)
            return n->toStdString();
        return core::toAnsi(value.toString()).toStdString();
    };
    proto::ByteSettingsRow r;
    r.기기번호 = v("기기번호");
    r.회사코드 = v("회사코드");
    r.회사명 = v("회사명");
    r.관리자1 = v("관리자1");
    r.관리자2 = v("관리자2");
    r.메뉴이름 = v("메뉴이름");
    r.메뉴시각 = v("메뉴시각");
    r.메뉴조건 = v("메뉴조건");
    r.메뉴사용 = v("메뉴사용");
    r.메뉴수동조작 = v("메뉴수동조작");
    r.카드읽기방식 = v("카드읽기방식");
    r.카드사용자 = v("카드사용자");
    r.접점1방식 = v("접점1방식");
    r.접점1시간 = v("접점1시간");
    r.접점1확장 = v("접점1확장");
    r.접점2방식 = v("접점2방식");
    r.접점2시간 = v("접점2시간");
    r.접점2확장 = v("접점2확장");
    r.준비중문구 = v("준비중문구");
    r.메모리 = v("메모리");
    r.시간 = v("시간");
    r.방범키패드 = v("방범키패드");
    r.키패드번호 = v("키패드번호");
    r.키패드 = v("키패드");
    r.LAN = v("LAN");
    r.화면 = v("화면");
    r.소리 = v("소리");
    r.지문 = v("지문");
    r.광고 = v("광고");
    return r;
}

std::optional<QString> clockTick(const QString& shown)
{
    // Calendar rules only: the clock of a terminal knows no time zone.
    const QDate date = QDate::fromString(shown.left(10), QStringLiteral("yyyy-MM-dd"));
    // Both parts are parsed before the shape is checked; the check below decides whether either
    // result is used.
    const QTime time = QTime::fromString(shown.mid(11), QStringLiteral("HH:mm:ss"));
    // The exact length and the space at 10 refuse texts that the two parses alone would take, such
    // as one with a 'T' between date and time.
    if (shown.size() != 19 || shown.at(10) != QLatin1Char(' ') || !date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime t(date, time, QTimeZone::utc());
    // Adding one second to 23:59:59 on a month's last day rolls over to 00:00:00 on the first day
    // of the next month.
    return t.addSecs(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace users::cfg

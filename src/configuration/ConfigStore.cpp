// The two stores of the configuration tab into 단말기환경: every value is converted before anything
// is written (a setting that cannot be converted is named and nothing is stored), then one bound
// UPDATE in one short transaction.
#include "configuration/ConfigSettings.h"
#include "registration/RegisterNames.h"

#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Text.h"
#include "core/db/Sql.h"
#include "link/proto/Frames.h"

#include <QSqlError>
#include <QSqlQuery>

namespace users::cfg {

namespace {

// The register window's name, under which write logs its database errors.
const QString& kWindow = kRegisterWindowName;

using Block = std::array<proto::Byte, proto::ByteConfigBlock::kSize>;

// A store's assignments in order, with a failure that names the first setting that cannot be
// converted.
struct Assignments {
    // Columns and values are parallel lists: entry i of values is bound to the placeholder of
    // entry i of columns.
    QStringList columns;
    QVariantList values;
    // Only the first failure is kept, because every helper checks that it is empty before writing
    // it, so the message names the earliest setting in store order.
    QString invalid;
    bool deviceOutOfRange = false; // the first failure: 기기번호 is a number no frame carries

    // Appends in call order; write binds the values in this same order and adds the terminal code
    // last for the WHERE clause.
    void set(const QString& column, const QVariant& value)
    {
        columns << column;
        values << value;
    }
    // A number box: its whole number, or the setting is named.
    std::optional<int> number(const QString& text, const QString& caption)
    {
        bool ok = false;
        // Surrounding spaces are dropped: "  12 " gives 12, while "" or "1a" fails and records the
        // caption.
        const int n = text.trimmed().toInt(&ok);
        if (!ok && invalid.isEmpty())
            invalid = caption;
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    void numberColumn(const QString& column, const QString& text, const QString& caption)
    {
        // A text that is not a number adds no column, but its caption is recorded, so write
        // refuses the whole store.
        if (const auto n = number(text, caption))
            set(column, *n);
    }
    // 기기번호: every frame carries it in one byte, so a larger number is refused, never stored.
    void deviceColumn(const QString& text)
    {
        const QString caption = QStringLiteral("기기코드");
        const auto n = number(text, caption);
        if (!n)
            return;
        // deviceOutOfRange is set only when this is the first failure, so write reports DeviceNo
        // only when the device number is the earliest problem; an unconvertible text falls back to
        // the ordinary Invalid outcome.
        if (!proto::deviceByte(*n)) {
            if (invalid.isEmpty()) {
                invalid = caption;
                deviceOutOfRange = true;
            }
            return;
        }
        set(QStringLiteral("기기번호"), *n);
    }
    // The leading digits of a list entry ("3:잔액만족" 3, "07:PRX-641/DT" 7).
    std::optional<int> entryCode(const QString& entry, int digits, const QString& caption)
    {
        // A blank prefix becomes an empty string, so it fails and names the setting; a list index
        // past the end also arrives as an empty entry.
        return number(entry.left(digits).trimmed().isEmpty() ? QString() : entry.left(digits), caption);
    }
    // Four dotted numbers as four hex pairs, the last octet first.
    QString octets(const QString& address, const QString& caption)
    {
        // Only the shape is checked here: exactly four dot-separated parts, each a whole number.
        // "10.0.0" has three parts, fails, and gives an empty string.
        const QStringList parts = address.trimmed().split(QLatin1Char('.'));
        bool ok = parts.size() == 4;
        for (const QString& p : parts) {
            bool isNumber = false;
            p.trimmed().toInt(&isNumber);
            ok = ok && isNumber;
        }
        if (!ok) {
            if (invalid.isEmpty())
                invalid = caption;
            return {};
        }
        return core::IPOctetToHex(address, 4) + core::IPOctetToHex(address, 3) + core::IPOctetToHex(address, 2)
             + core::IPOctetToHex(address, 1);
    }
};

// Only the low byte is kept, as two upper-case hex digits: 255 gives "FF", 300 gives "2C", and -1
// gives "FF".
QString hexPair(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString flagPair(bool on) { return on ? QStringLiteral("01") : QStringLiteral("00"); }

// Left-pads with zeros, then keeps the last eight characters: "1234" gives "00001234", and a
// ten-character number keeps only its last eight.
QString adminCard(const QString& text) { return (QStringLiteral("00000000") + text.trimmed()).right(8); }

QString modeNames(const std::array<QString, kModes>& names)
{
    QString out;
    for (const QString& n : names)
        out += core::MidAnsi(n.trimmed() + QString(10, QLatin1Char(' ')), 1, 10);
    return out;
}

QString modeTimes(const std::array<QTime, 2 * kModes>& times)
{
    QString out;
    for (const QTime& t : times)
        out += t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00");
    return out;
}

// Text of block bytes first..last: a byte below 0x80 one character, a byte of 0x80 or more with
// the byte after it one CP949 character (the byte after the field when it is the last).
QString blockText(const Block& b, std::size_t first, std::size_t last)
{
    QByteArray bytes;
    for (std::size_t i = first; i <= last; ++i) {
        // After a lead byte, i skips over its trail byte, so that byte is never read again as a
        // lead; the size check stops at the end of the block.
        bytes.append(char(b[i]));
        if (b[i] >= 0x80 && i + 1 < b.size())
            bytes.append(char(b[++i]));
    }
    return core::fromAnsi(bytes);
}

// The pairs of the packed columns that come from the block: from this terminal's last block, or,
// without it, as the row holds them.
struct BlockPairs {
    // Both members are references, so a BlockPairs must not outlive the block and row it is given;
    // storeByte keeps it local.
    const std::optional<Block>& block;
    const QVariantMap& row;

    // Block byte `offset`, which pair (offset - first) of `column` mirrors.
    QString pair(const QString& column, int first, int offset, int width) const
    {
        // Every call that passes an empty column also sits inside an if (block), so the fallback
        // below is reached only with a named column and a width.
        if (block)
            return hexPair((*block)[std::size_t(offset)]);
        // The fallback right-pads the stored text with '0' to width and cuts out pair (offset -
        // first). For 메모리, with first 224 and width 8, a stored "01A2" becomes "01A20000"; offset
        // 225 gives "A2" and offset 227 gives "00". A null column gives all zeros.
        QString stored = row.value(column).isNull() ? QString() : row.value(column).toString().trimmed();
        stored += QString(qMax(0, width - int(stored.size())), QLatin1Char('0'));
        return stored.mid(2 * (offset - first), 2);
    }
    // Offsets from..to are inclusive, so 225 to 227 gives three pairs, six characters.
    QString pairs(const QString& column, int first, int from, int to, int width) const
    {
        QString out;
        for (int o = from; o <= to; ++o)
            out += pair(column, first, o, width);
        return out;
    }
};

StoreResult write(const QString& code, const Assignments& a, const char* procedure)
{
    // A failed conversion returns before the database is touched, so a store is all or nothing.
    if (!a.invalid.isEmpty())
        return {a.deviceOutOfRange ? StoreResult::Outcome::DeviceNo : StoreResult::Outcome::Invalid, a.invalid};
    QStringList sets;
    for (const QString& c : a.columns)
        sets << c + QStringLiteral(" = ?");
    QVariantList values = a.values;
    // The terminal code is bound last, to the placeholder in the WHERE clause.
    values << code;
    QSqlDatabase db = core::mainConn();
    core::db::Transaction tx(db);
    QSqlQuery q(db);
    QString error;
    // If the transaction never started, ok stays false and the failure is logged below with the
    // connection's last error.
    bool ok = tx.started()
           && core::db::exec(q, QStringLiteral("Update 단말기환경 Set ") + sets.join(QStringLiteral(", "))
                                    + QStringLiteral(" Where 단말기코드 = ?"),
                             values, &error);
    const int changed = ok ? q.numRowsAffected() : 0;
    // When no row matches the code, this returns before the commit and is reported as NoRow, not
    // as a failure.
    if (ok && changed == 0)
        return {StoreResult::Outcome::NoRow, {}};
    ok = ok && tx.commit(&error);
    if (!ok) {
        // The logged text is the exec or commit error when there is one, and otherwise the
        // database's last error; procedure names the store in the log.
        core::WriteErrLog(kWindow, QString::fromUtf8(procedure), core::kUnnumberedError,
                          error.isEmpty() ? db.lastError().text() : error);
        return {StoreResult::Outcome::Failed, {}};
    }
    // Success returns a default-constructed result.
    return {};
}

} // namespace

StoreResult storeByte(const QString& code, const Side& e, const Layout& layout, const std::optional<Block>& block)
{
    bool ok = true;
    // The settings row is read first because the packed columns fall back to its stored pairs when
    // no block is given. A read failure means Failed, and no row means NoRow.
    const std::optional<QVariantMap> row = readSettingsRow(code, &ok);
    if (!ok)
        return {StoreResult::Outcome::Failed, {}};
    if (!row)
        return {StoreResult::Outcome::NoRow, {}};
    const BlockPairs from{block, *row};
    Assignments a;
    a.deviceColumn(e.txtDeviceID);
    a.numberColumn(QStringLiteral("회사코드"), e.txtCompCode, QStringLiteral("회사코드"));
    a.set(QStringLiteral("관리자1"), adminCard(e.txtMCard[0]));
    a.set(QStringLiteral("관리자2"), adminCard(e.txtMCard[1]));
    // Columns taken only from the block are left out of the UPDATE when there is no block, so they
    // keep their stored values.
    if (block)
        a.set(QStringLiteral("현설정모드"), int((*block)[193]));
    a.set(QStringLiteral("메뉴이름"), modeNames(e.txtMenu));
    a.set(QStringLiteral("메뉴시각"), modeTimes(e.DTPTime));
    a.set(QStringLiteral("메뉴사용"), e.OptSch == 0 ? 0 : 1);
    if (block)
        a.set(QStringLiteral("카드읽기방식"), int((*block)[196]));
    const QStringList& relays = layout.relayEntries;
    // QStringList::value returns an empty string for an index out of range, such as an unselected
    // box, so that setting is named as invalid.
    if (const auto r = a.entryCode(relays.value(e.cboR1Type), 1, QStringLiteral("1번 Relay")))
        a.set(QStringLiteral("접점1방식"), *r);
    a.numberColumn(QStringLiteral("접점1시간"), e.txtR1Time, QStringLiteral("1번 Relay"));
    if (const auto r = a.entryCode(relays.value(e.cboR2Type), 1, QStringLiteral("2번 Relay")))
        a.set(QStringLiteral("접점2방식"), *r);
    a.numberColumn(QStringLiteral("접점2시간"), e.txtR2Time, QStringLiteral("2번 Relay"));
    if (const auto c = a.entryCode(controllerEntries().value(e.cbo주장치), 2, QStringLiteral("방범 키패드")))
        a.set(QStringLiteral("방범키패드"), *c);
    a.numberColumn(QStringLiteral("키패드번호"), e.txtPRXkpID, QStringLiteral("방범 키패드"));
    // Converted once, this number fills both 신호처리시간 and the first pair of 소리.
    const auto volume = a.number(e.TDBNTxDelayTime, layout.txDelayCaption);
    if (volume)
        a.set(QStringLiteral("신호처리시간"), *volume);
    if (block) {
        QString conditions;
        for (int n = 0; n < kModes; ++n)
            conditions += from.pairs({}, 0, 44 + 16 * n, 47 + 16 * n, 0) + QStringLiteral("00");
        a.set(QStringLiteral("메뉴조건"), conditions);
    }
    a.numberColumn(QStringLiteral("메뉴수동조작"), e.txtModeTime, QStringLiteral("스케줄 기능"));
    if (block) {
        a.set(QStringLiteral("카드사용자"), from.pairs({}, 0, 197, 199, 0));
        a.set(QStringLiteral("접점1확장"), from.pairs({}, 0, 202, 203, 0));
        a.set(QStringLiteral("접점2확장"), from.pairs({}, 0, 206, 207, 0));
    }
    // A flag plus pairs 1 to 3 of the stored column make four pairs, the column's width of 8.
    a.set(QStringLiteral("메모리"), flagPair(e.optNAND != 0) + from.pairs(QStringLiteral("메모리"), 224, 225, 227, 8));
    const auto correction = a.number(e.txt시간보정, QStringLiteral("시간표시/보정"));
    if (correction)
        a.set(QStringLiteral("시간"), hexPair(*correction + 30) + from.pair(QStringLiteral("시간"), 228, 229, 8)
                                          + hexPair(qMax(0, e.cbo시간위치)) + from.pair(QStringLiteral("시간"), 228, 231, 8));
    a.set(QStringLiteral("키패드"), flagPair(e.chk근태연동) + flagPair(e.chk경계그림));
    // All three addresses and the port are converted before the check below, so the first bad one
    // in screen order is named; an empty server or address string then never reaches the database,
    // because write refuses the store.
    const QString server = a.octets(e.txtServerIP, QStringLiteral("Server IP"));
    const auto port = a.number(e.txtServerPort, QStringLiteral("Server IP"));
    const QString addresses = a.octets(e.txtIP[0], QStringLiteral("단말기 IP")) + a.octets(e.txtIP[1], QStringLiteral("단말기 IP"))
                            + a.octets(e.txtIP[2], QStringLiteral("단말기 IP"));
    if (port) {
        // The port is written low byte first: 8080 is "1F90", stored as "901F". Together with the
        // 4 + 1 + 3 + 2 other pairs and twelve address pairs, this fills the 48-character column.
        const QString p = QStringLiteral("%1").arg(*port & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
        a.set(QStringLiteral("LAN"), server + p.right(2) + p.left(2) + from.pairs(QStringLiteral("LAN"), 236, 242, 243, 48)
                                         + flagPair(e.chkDHCP) + from.pairs(QStringLiteral("LAN"), 236, 245, 247, 48) + addresses);
    }
    if (const auto light = a.number(e.txtBackLight, QStringLiteral("화면조명시간"))) {
        int low = 0;
        // Menu checks 0 to 7 set bits 0 to 7 of one byte; checks 8 and 9 add 1 and 2 to the next.
        // Checks 0 and 3 give low 9, "09".
        for (int k = 0; k < 8; ++k)
            low |= e.chkMenu[k] ? 1 << k : 0;
        const int high = (e.chkMenu[8] ? 1 : 0) + (e.chkMenu[9] ? 2 : 0);
        a.set(QStringLiteral("화면"), hexPair(*light) + flagPair(e.chk아이콘한글) + hexPair(low) + hexPair(high)
                                        + from.pairs(QStringLiteral("화면"), 260, 264, 267, 16));
    }
    if (volume)
        a.set(QStringLiteral("소리"), hexPair(*volume) + from.pairs(QStringLiteral("소리"), 268, 269, 271, 8));
    if (block)
        a.set(QStringLiteral("지문"), from.pairs({}, 0, 272, 275, 0));
    QString adverts;
    const QStringList advertCaptions{QStringLiteral("광고대기"), QStringLiteral("광고표시"), QStringLiteral("광고개수")};
    // A number that fails adds no pair, which leaves the advert text short, but its caption is
    // recorded, so the shortened value is never written.
    for (int i = 0; i < 3; ++i)
        if (const auto n = a.number(e.txt광고[i], advertCaptions[i]))
            adverts += hexPair(*n);
    a.set(QStringLiteral("광고"), adverts + flagPair(e.chk광고) + from.pairs(QStringLiteral("광고"), 276, 280, 283, 16));
    if (block) {
        // Bytes 284 to 399 give 116 pairs.
        a.set(QStringLiteral("Last예약"), from.pairs({}, 0, 284, 399, 0));
        // Text spans may take one byte past their end when the last byte starts a two-byte
        // character.
        a.set(QStringLiteral("회사명"), blockText(*block, 4, 23));
        a.set(QStringLiteral("준비중문구"), blockText(*block, 208, 223));
    }
    return write(code, a, "User_CfgDataSaveKX1");
}

StoreResult storeAscii(const QString& code, const Side& e, const Layout& layout)
{
    // No settings row is read first; a missing terminal shows up in write as zero rows changed.
    Assignments a;
    a.deviceColumn(e.txtDeviceID);
    a.numberColumn(QStringLiteral("회사코드"), e.txtCompCode, QStringLiteral("회사코드"));
    a.set(QStringLiteral("카드읽기"), e.OptCardRead == 0 ? 0 : 1);
    a.set(QStringLiteral("관리자1"), adminCard(e.txtMCard[0]));
    a.set(QStringLiteral("관리자2"), adminCard(e.txtMCard[1]));
    if (const auto m = a.entryCode(e.txtCurrModeList.value(e.txtCurrMode), 1, QStringLiteral("현설정코드")))
        a.set(QStringLiteral("현설정모드"), *m);
    a.set(QStringLiteral("메뉴이름"), modeNames(e.txtMenu));
    a.set(QStringLiteral("메뉴시각"), modeTimes(e.DTPTime));
    a.set(QStringLiteral("메뉴사용"), e.OptSch == 0 ? 0 : 1);
    a.set(QStringLiteral("출입신호"), e.optSig == 0 ? 0 : 1);
    a.set(QStringLiteral("카드읽기방식"), e.optReadType == 0 ? 0 : 1);
    // 0 gives 0, 1 gives 1, and any other choice gives 2; 방범키패드 below maps the same way.
    a.set(QStringLiteral("카드읽기속도"), e.optReadTime == 0 ? 0 : e.optReadTime == 1 ? 1 : 2);
    if (const auto r = a.entryCode(layout.relayEntries.value(e.cboR1Type), 1, QStringLiteral("1번 Relay")))
        a.set(QStringLiteral("접점1방식"), *r);
    a.numberColumn(QStringLiteral("접점1시간"), e.txtR1Time, QStringLiteral("1번 Relay"));
    if (const auto r = a.entryCode(layout.relayEntries.value(e.cboR2Type), 1, QStringLiteral("2번 Relay")))
        a.set(QStringLiteral("접점2방식"), *r);
    a.numberColumn(QStringLiteral("접점2시간"), e.txtR2Time, QStringLiteral("2번 Relay"));
    a.set(QStringLiteral("방범키패드"), e.OptAlarm == 0 ? 0 : e.OptAlarm == 1 ? 1 : 2);
    a.numberColumn(QStringLiteral("키패드번호"), e.txtPRXkpID, QStringLiteral("방범 키패드"));
    a.numberColumn(QStringLiteral("신호처리시간"), e.TDBNTxDelayTime, layout.txDelayCaption);
    // No entry of the card and fingerprint list chosen: its first.
    a.set(QStringLiteral("예약1"), QStringLiteral("%1").arg(qMax(0, e.cboCardFNG), 2, 10, QLatin1Char('0'))
                                     + (e.optNAND == 0 ? QStringLiteral("00") : QStringLiteral("01")));
    return write(code, a, "User_CfgDataSave");
}

} // namespace users::cfg

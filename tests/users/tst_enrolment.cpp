// Fingerprint enrolment with the simulated scanners: the set-up and its Digent probe, the
// release, the captures and their numbering, files and pictures, the capture sound, the move of
// a card's fingerprints; and the register window with its enrolment part (opening, count cell,
// pictures per box, the card check's box).
#include "UserData.h"

#include "core/Lookups.h"
#include "core/Text.h"
#include "core/Settings.h"
#include "ui/ButtonArray.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"
#include "users/EnrolmentParts.h"
#include "users/UserMaster.h"
#include "users/UserRegisterWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>

using namespace users;
using core::PromptAnswer;
using usertest::UsersCase;

namespace {

// The card of the one user every EnrolCase adds; its pictures are named Image/<card>-NN with a
// two-digit fingerprint number.
const QString kCard = QStringLiteral("0A1B2C3D");

// A case with one user and the sound recorded.
struct EnrolCase : UsersCase {
    EnrolCase()
    {
        // Department and duty "001" match the defaults addUser writes for the user.
        addDept("001", "총무부");
        addDuty("001", "사원");
        addUser(kCard, "홍길동");
        // The sound player is swapped for one that records the wav path, so captures can be
        // counted without playing anything; the sound test expects an empty path when the beep is
        // used.
        Enrolment::setSoundPlayer([this](const QString& wav) { sounds << wav; });
    }
    // Restoring the default player keeps later cases from writing into a destroyed list.
    ~EnrolCase() { Enrolment::setSoundPlayer({}); }
    // The card's fingerprint numbers in ascending order, or an empty list when it has none.
    QList<int> numbers(const QString& card) const
    {
        QList<int> out;
        QSqlQuery q(core::mainConn());
        q.prepare("SELECT 지문순번 FROM 지문정보 WHERE 카드번호 = ? ORDER BY 지문순번");
        q.addBindValue(card);
        q.exec();
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    QString templateOf(const QString& card, int number) const
    {
        return value("SELECT 지문정보 FROM 지문정보 WHERE 카드번호 = ? AND 지문순번 = ?", {card, number}).toString();
    }
    QStringList sounds;
};

// An enrolment over a simulated scanner the test keeps a hand on.
struct Scanned {
    // sim is declared before e, so it is set first; e then takes ownership, and sim stays usable
    // only as long as e lives.
    explicit Scanned(int kind) : sim(new SimulatedScanner(kind)), e(std::unique_ptr<FingerScanner>(sim)) {}
    SimulatedScanner* sim;
    Enrolment e;
};

// A picture counts as empty only at the Digent size with every pixel at the grey fill value; any
// other size gives false.
bool allGrey(const QImage& img)
{
    if (img.width() != kDigentWidth || img.height() != kDigentHeight)
        return false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) != kGreyFill)
                return false;
    return true;
}

} // namespace

class TstEnrolment : public QObject {
    Q_OBJECT
private slots:
    // --- Set-up and release ------------------------------------------------------------------

    void digentProbe_data()
    {
        QTest::addColumn<QList<int>>("available");  // indexes that answer 1
        QTest::addColumn<QList<int>>("info");       // index, result, x, y, ...
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("lastAsked");         // the last IsAvailableDevice index
        QTest::addColumn<QStringList>("firstLines");
        // In "none", no index answers, so the probe asks indexes 0 to 10, eleven in all, and
        // reports device -1.
        QTest::newRow("0 unavailable, its values 5 and 7") << QList<int>{} << QList<int>{0, 0, 5, 7} << 0 << 0
                                                         << QStringList{"확인 : 0", "실패   0      5    7"};
        // Entries in info come in fours: index, result, x, y. Index 3 has no entry and fails, so
        // index 2 is asked again.
        QTest::newRow("2 yes 5/100, 3 no, 4 yes 6/141")
            << QList<int>{2, 4} << QList<int>{2, 1, 5, 100, 4, 1, 6, 141} << 4 << 4
            << QStringList{"확인 : 0", "실패   0      0    0"};
        QTest::newRow("none") << QList<int>{} << QList<int>{} << -1 << 10 << QStringList{"확인 : 0"};
    }
    void digentProbe()
    {
        QFETCH(QList<int>, available);
        QFETCH(QList<int>, info);
        QFETCH(int, device);
        EnrolCase c;
        core::G().gFingerScanner = 2;
        Scanned s(0);
        for (int i : available)
            s.sim->available.insert(i, 1);
        // The bound i + 3 < size takes only whole groups of four; a trailing partial group is
        // ignored.
        for (int i = 0; i + 3 < info.size(); i += 4)
            s.sim->devInfos.insert(info[i], {info[i + 1], qint16(info[i + 2]), qint16(info[i + 3])});
        s.e.setUp();
        QCOMPARE(s.e.DigentDevice, device);
        // When no device is found, the scanner setting is lowered to 0; otherwise it stays at the
        // Digent value 2.
        QCOMPARE(core::G().gFingerScanner, device < 0 ? 0 : 2);
        QStringList asked = s.sim->calls.filter("IsAvailableDevice");
        QFETCH(int, lastAsked);
        QCOMPARE(asked.last(), QString("IsAvailableDevice %1").arg(lastAsked));
        QFETCH(QStringList, firstLines);
        // Only the first lines of the probe log are compared, because the rows differ in what
        // follows.
        QCOMPARE(s.e.probeLog().mid(0, firstLines.size()), firstLines);
        if (device == 4) {
            // Index 3 failed: index 2 asked again with the values it gave.
            QCOMPARE(s.sim->calls.filter("GetDevInfos 2").size(), 2);
            QVERIFY(s.e.probeLog().contains("실패   2      5    100"));
            QVERIFY(s.e.probeLog().contains("디젠트 지문스케너 확인 : 4      6    141"));
        }
        if (device < 0)
            QCOMPARE(asked.size(), 11);
    }

    void supremaSetUpAndRelease_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("initResult");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("handle");
        // An attached scanner yields both handles; release then uninitialises the scanner and
        // deletes the matcher.
        QTest::newRow("attached") << 1 << 1 << 0
                                  << QStringList{"UFS_Init", "UFS_GetScannerNumber", "UFS_GetScannerHandle", "UFM_Create",
                                                 "UFS_Uninit", "UFM_Delete"}
                                  << true;
        // With a count of 0, no handle is asked for and no matcher is made, but release still
        // uninitialises.
        QTest::newRow("count 0") << 1 << 0 << 0 << QStringList{"UFS_Init", "UFS_GetScannerNumber", "UFS_Uninit"} << false;
        QTest::newRow("init fails") << 1 << 1 << 7 << QStringList{"UFS_Init", "UFS_Uninit"} << false;
        // Setting 0 makes no scanner call at all, from either set-up or release.
        QTest::newRow("no scanner setting") << 0 << 1 << 0 << QStringList{} << false;
    }
    void supremaSetUpAndRelease()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, initResult);
        QFETCH(bool, handle);
        EnrolCase c;
        core::G().gFingerScanner = kind;
        Scanned s(1);
        s.sim->count = count;
        s.sim->initResult = initResult;
        s.e.setUp();
        // Both handles are nonzero only in the row where a scanner is attached and its init
        // succeeds.
        QCOMPARE(s.e.UfsScannerHandle != 0, handle);
        QCOMPARE(s.e.UfmMatcherHandle != 0, handle);
        // The error text stays empty exactly when init returns 0.
        QCOMPARE(s.e.ScannerErrorText.isEmpty(), initResult == 0);
        s.e.release();
        QTEST(s.sim->calls, "calls");
        // In every row, the matcher handle is 0 after release.
        QCOMPARE(s.e.UfmMatcherHandle, 0);
    }

    // --- Captures ------------------------------------------------------------------------------

    void supremaCapture()
    {
        EnrolCase c;
        core::G().gFingerScanner = 1;
        Scanned s(1);
        s.e.setUp();
        s.sim->finger = "right thumb";
        s.sim->templateSize = 300;
        // The first capture for a card without fingerprints gets number 1.
        QCOMPARE(s.e.ExtractTemplate(kCard), 1);
        QCOMPARE(c.templateOf(kCard, 1), QString(SimulatedScanner::templateOf("right thumb", 300).toHex().toUpper()));
        // 300 template bytes are stored as upper-case hex, which makes 600 characters.
        QCOMPARE(c.templateOf(kCard, 1).size(), 600);
        QVERIFY(c.home.exists("Image/" + kCard + "-01.BMP"));
        QCOMPARE(QImage(c.home.file("Image/" + kCard + "-01.BMP")).convertToFormat(QImage::Format_Grayscale8),
                 digentPicture(SimulatedScanner::pictureOf("right thumb")));
        QCOMPARE(c.sounds.size(), 1);
        // The stored date has ten characters, a date without a time.
        QCOMPARE(c.value("SELECT 등록일자 FROM 지문정보 WHERE 지문순번 = 1").toString().size(), 10);

        // Numbers 1, 2, 5 stored: the next is 6, its picture 06.
        c.addFingers(kCard, {2, 5});
        // The next number is one past the highest stored: with 1, 2 and 5 it is 6, not the first
        // gap 3.
        QCOMPARE(s.e.ExtractTemplate(kCard), 6);
        QVERIFY(c.home.exists("Image/" + kCard + "-06.BMP"));
        // The list text gives the card's row count, 4 here, with a leading space.
        QCOMPARE(User_FNGListLoad(kCard), QString(" 4"));

        // Two failed extractions: the finger is asked for again, one row stored.
        s.sim->calls.clear();
        s.sim->extractResults = {3, 3};
        // Each failed extraction asks for the finger again, so two failures and a success make
        // three captures and one row.
        QCOMPARE(s.e.ExtractTemplate(kCard), 7);
        QCOMPARE(s.sim->calls.filter("UFS_CaptureSingleImage").size(), 3);
        QCOMPARE(c.numbers(kCard), (QList<int>{1, 2, 5, 6, 7}));
        // A failed capture: nothing stored, nothing said, no sound.
        s.sim->captureResults = {9};
        const int sounds = int(c.sounds.size());
        // A capture failure returns 0 and touches neither the table nor the sound nor the prompts.
        QCOMPARE(s.e.ExtractTemplate(kCard), 0);
        QCOMPARE(c.numbers(kCard).size(), 5);
        QCOMPARE(c.sounds.size(), sounds);
        QVERIFY(c.prompt.asked.isEmpty());
        // No row, no card: nothing.
        QCOMPARE(s.e.ExtractTemplate(QString()), 0);
    }

    void digentCapture()
    {
        EnrolCase c;
        core::G().gFingerScanner = 2;
        Scanned s(2);
        s.e.setUp();
        QCOMPARE(s.e.DigentDevice, 0);
        c.addFingers(kCard, {1, 2, 5});
        s.sim->finger = "left index";
        QCOMPARE(s.e.User_FNGCaptureDigent(kCard), 6);
        // A Digent template is 480 bytes, stored as 960 hex characters.
        QCOMPARE(c.templateOf(kCard, 6).size(), 960);
        QCOMPARE(c.templateOf(kCard, 6), QString(SimulatedScanner::templateOf("left index", 480).toHex().toUpper()));
        QCOMPARE(c.home.read("Image/" + kCard + "-06.DAT"), SimulatedScanner::pictureOf("left index"));
        // Digent stores the raw picture bytes as a .DAT file of 89600 bytes and writes no BMP.
        QCOMPARE(c.home.read("Image/" + kCard + "-06.DAT").size(), 89600);
        QVERIFY(!c.home.exists("Image/" + kCard + "-06.BMP"));
        QCOMPARE(c.sounds.size(), 1);
        s.sim->fingerResults = {0};
        // A finger result of 0 returns 0 and leaves the count at four rows.
        QCOMPARE(s.e.User_FNGCaptureDigent(kCard), 0);
        QCOMPARE(c.numbers(kCard).size(), 4);
    }

    // Sound: the file beside the program when it is there, else the beep.
    void sound()
    {
        EnrolCase c;
        Enrolment::User_FNGSound();
        c.home.write("FNGRcv.WAV", QByteArray("RIFF"));
        Enrolment::User_FNGSound();
        // The first call, without the file, records an empty path for the beep; the second records
        // the file beside the program.
        QCOMPARE(c.sounds, (QStringList{QString(), c.home.file("FNGRcv.WAV")}));
    }

    // --- Pictures ------------------------------------------------------------------------------

    void digentPictures()
    {
        EnrolCase c;
        core::G().gFingerScanner = 2;
        Enrolment e(std::make_unique<SimulatedScanner>(2));
        c.home.write("Image/" + kCard + "-01.DAT", SimulatedScanner::pictureOf("a"));
        // The site variant's files carry one byte more: read alike.
        c.home.write("Image/" + kCard + "-02.DAT", SimulatedScanner::pictureOf("b") + '\x01');
        c.home.write("Image/" + kCard + "-03.DAT", QByteArray(100, '\x10')); // no picture
        // One picture per number from 1 to 8: a file with one extra byte is read like a normal
        // one, and a short file or a missing one gives the grey picture.
        const QList<QImage> shown = e.User_FNGImageShow(kCard);
        QCOMPARE(shown.size(), 8);
        QCOMPARE(shown[0], digentPicture(SimulatedScanner::pictureOf("a")));
        QCOMPARE(shown[1], digentPicture(SimulatedScanner::pictureOf("b")));
        QCOMPARE(shown[0].format(), QImage::Format_Grayscale8);
        for (int i = 2; i < 8; ++i)
            QVERIFY2(allGrey(shown[i]), qPrintable(QString::number(i)));
        core::G().gFingerScanner = 0;
        // With no scanner set, no pictures are shown at all.
        QVERIFY(e.User_FNGImageShow(kCard).isEmpty());
    }

    // --- Move ------------------------------------------------------------------------------------

    void move()
    {
        EnrolCase c;
        const QString target = "0000BEEF";
        const QString held = "0000CAFE";
        c.addUser(target, "새카드");
        c.addUser(held, "지문있음");
        c.addFingers(kCard, {1, 3});
        c.addFingers(held, {1, 2});
        c.home.write("Image/" + kCard + "-01.BMP", "one");
        c.home.write("Image/" + kCard + "-03.DAT", "three");
        Enrolment e(std::make_unique<SimulatedScanner>(0));

        // No such user: refused unasked.
        QVERIFY(!e.User_FNGMove(kCard, "00000999"));
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastText(), QString("카드번호가 존재하지 않습니다. 확인후 다시 시도하십시오."));
        QCOMPARE(c.prompt.lastTitle(), QString("카드번호 : 00000999"));
        // A user with 2 fingerprints: asked first, then refused.
        c.prompt.clear();
        c.prompt.answer(PromptAnswer::Yes);
        // A target that already has fingerprints is refused only after the question has been
        // answered Yes.
        QVERIFY(!e.User_FNGMove(kCard, held));
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.asked[0].title, QString("지문자료 변경"));
        QCOMPARE(c.prompt.asked[0].text, kCard + " 사용자 지문자료를 " + held + " 사용자 지문으로 변경합니다.");
        QCOMPARE(c.prompt.lastText(), QString("2개의 지문자료가 존재합니다. 확인후 다시 시도하십시오."));
        QCOMPARE(c.numbers(kCard), (QList<int>{1, 3}));
        // Declined: nothing.
        c.prompt.answer(PromptAnswer::No);
        QVERIFY(!e.User_FNGMove(kCard, target));
        QCOMPARE(c.numbers(kCard), (QList<int>{1, 3}));
        // Moved: the rows and the pictures with them.
        c.prompt.answer(PromptAnswer::Yes);
        // Only a confirmed move to a card without fingerprints succeeds; the rows and both picture
        // kinds move to the target's names.
        QVERIFY(e.User_FNGMove(kCard, target));
        QCOMPARE(c.numbers(kCard), QList<int>{});
        QCOMPARE(c.numbers(target), (QList<int>{1, 3}));
        QVERIFY(!c.home.exists("Image/" + kCard + "-01.BMP"));
        QCOMPARE(c.home.read("Image/" + target + "-01.BMP"), QByteArray("one"));
        QCOMPARE(c.home.read("Image/" + target + "-03.DAT"), QByteArray("three"));
    }

    // --- The window with its enrolment part --------------------------------------------------

    void windowOpensWhateverTheScanner_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("kind"); // the device attached
        QTest::addColumn<int>("lowered");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("Suprema, none attached") << 1 << 0 << 1 << true;
        QTest::newRow("Digent, none attached") << 2 << 0 << 0 << false;
        QTest::newRow("Digent attached") << 2 << 2 << 2 << true;
        QTest::newRow("no scanner") << 0 << 1 << 0 << false;
    }
    void windowOpensWhateverTheScanner()
    {
        QFETCH(int, setting);
        QFETCH(int, kind);
        EnrolCase c;
        c.addTerminal("T0001", "본관");
        // Settings are loaded once to create the row, then again after the update so the new
        // scanner setting is read.
        QVERIFY(core::LoadSettings());
        c.exec("UPDATE 환경자료 SET 지문입력기 = ?", {setting});
        QVERIFY(core::LoadSettings());
        SimulatedScanner* sim = nullptr;
        // The factory captures sim by reference, so it points at the scanner once the window
        // builds its enrolment part.
        setEnrolmentFactory([&](UserRegisterWindow& w) {
            auto s = std::make_unique<SimulatedScanner>(kind);
            sim = s.get();
            return std::make_unique<EnrolmentParts>(w, std::move(s));
        });
        {
            // The window lives in its own block, so it is destroyed before the test ends.
            UserRegisterWindow w;
            auto* parts = dynamic_cast<EnrolmentParts*>(w.enrolment());
            QVERIFY(parts);
            QCOMPARE(w.list()->rowCount(), 1);
            QCOMPARE(w.termCode(0), QString("T0001"));
            // While the window is open, the setting is lowered as the probe found; the Suprema row
            // keeps 1 even with no device attached.
            QTEST(core::G().gFingerScanner, "lowered");
            QTEST(!w.buttons()->button(7)->isHidden(), "buttons");
            QTEST(!w.buttons()->button(8)->isHidden(), "buttons");
            QCOMPARE(parts->enrolment().UfsScannerHandle, 0);
            if (setting == 2)
                QCOMPARE(parts->probeList()->item(0)->text(), QString("확인 : %1").arg(kind == 2 ? 1 : 0));
            w.show();
            QVERIFY(w.close());
            // Closing the window puts the scanner setting back to the stored value.
            QCOMPARE(core::G().gFingerScanner, setting);
            // Only Suprema uninitialises on close; the matcher is never deleted on this path.
            QCOMPARE(sim->calls.contains("UFS_Uninit"), setting == 1);
            QVERIFY(!sim->calls.contains("UFM_Delete"));
            if (setting == 0)
                QVERIFY(sim->calls.isEmpty());
        }
    }

    // A capture from the button: the count cell shows the card's rows; the Digent boxes each
    // keep their own picture.
    void windowCaptures()
    {
        EnrolCase c;
        c.addFingers(kCard, {1, 2, 5});
        c.home.write("Image/" + kCard + "-01.DAT", SimulatedScanner::pictureOf("a"));
        c.home.write("Image/" + kCard + "-02.DAT", SimulatedScanner::pictureOf("b"));
        core::G().gFingerScanner = 2;
        SimulatedScanner* sim = nullptr;
        setEnrolmentFactory([&](UserRegisterWindow& w) {
            auto s = std::make_unique<SimulatedScanner>(2);
            sim = s.get();
            return std::make_unique<EnrolmentParts>(w, std::move(s));
        });
        UserRegisterWindow w;
        auto* parts = dynamic_cast<EnrolmentParts*>(w.enrolment());
        // Slots are zero-based: fingerprint 1 goes to box 0, fingerprint 2 to box 1, and slots
        // without a file show grey.
        QCOMPARE(parts->digentImage(0), digentPicture(SimulatedScanner::pictureOf("a")));
        QCOMPARE(parts->digentImage(1), digentPicture(SimulatedScanner::pictureOf("b")));
        QVERIFY(allGrey(parts->digentImage(2)));
        QVERIFY(allGrey(parts->digentImage(7)));
        QVERIFY(!parts->digentBox(0)->pixmap().isNull());

        sim->finger = "c";
        // Button 7 is the capture; its new number 6 lands in box 5 and leaves the other boxes as
        // they were.
        w.buttons()->release(7);
        QCOMPARE(c.numbers(kCard), (QList<int>{1, 2, 5, 6}));
        // The user's name cell ends with the new row count.
        QVERIFY(w.list()->cell(0, ColName).endsWith(" 4"));
        QCOMPARE(parts->digentImage(5), digentPicture(SimulatedScanner::pictureOf("c")));
        QCOMPARE(parts->digentImage(0), digentPicture(SimulatedScanner::pictureOf("a")));
        QCOMPARE(c.sounds.size(), 1);

        // The card check's box: without a terminal it stays unticked with the message.
        w.cardReadBox()->click();
        // Without a terminal, the box is unticked again and the card grid stays hidden.
        QVERIFY(!w.cardReadBox()->isChecked());
        QCOMPARE(c.prompt.lastTitle(), QString("단말기정보확인"));
        QVERIFY(w.cardGrid()->isHidden());
    }

    // The card check's box: the first terminal by code whatever tab 1 shows; the card list and
    // the status text beside a narrower user list while it runs.
    void windowCardCheck()
    {
        EnrolCase c;
        // T0002 is inserted first, but the check must still pick T0001, the first by code.
        c.addTerminal("T0002", "별관", 1, "127.0.0.1", 9, 0, 4);
        c.addTerminal("T0001", "본관", 1, "127.0.0.1", 9, 0, 3);
        setEnrolmentFactory([](UserRegisterWindow& w) { return std::make_unique<EnrolmentParts>(w, std::make_unique<SimulatedScanner>(0)); });
        UserRegisterWindow w;
        // Tab 1 is made to show another terminal, to show that its combo does not steer the check.
        w.termCombo(0)->setCurrentIndex(1);
        const int wide = w.list()->minimumWidth();
        QVERIFY(w.cardGrid()->isHidden());
        w.cardReadBox()->click();
        QVERIFY(w.cardReadBox()->isChecked());
        auto* parts = dynamic_cast<EnrolmentParts*>(w.enrolment());
        QCOMPARE(core::GetField(parts->cardCheck().CardTermInfo, 1), QString("T0001"));
        // The device number comes from T0001's settings row (3), not from T0002's (4).
        QCOMPARE(parts->cardCheck().CardDeviceNo, 3);
        QVERIFY(!w.cardGrid()->isHidden());
        QVERIFY(!w.signalText()->isHidden());
        // While the check runs, the user list shrinks to the width of 7755 twips to make room for
        // the card list.
        QCOMPARE(w.list()->minimumWidth(), ui::twipsToPixels(7755));
        // Emitting the signal directly fills the grid without any terminal traffic.
        emit parts->cardCheck().cardListed(1, "0012AB34");
        QCOMPARE(w.cardGrid()->cell(0, 1), QString("0012AB34"));
        w.cardReadBox()->click();
        QVERIFY(!w.cardReadBox()->isChecked());
        QVERIFY(w.cardGrid()->isHidden());
        // Unticking restores the width the list had before the check started.
        QCOMPARE(w.list()->minimumWidth(), wide);
        QVERIFY(!parts->cardCheck().running());
    }
};

QTEST_MAIN(TstEnrolment)
#include "tst_enrolment.moc"

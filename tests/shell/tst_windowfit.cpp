// Every registered window, opened by its name inside the main window of each edition and at the
// sites that place windows, lies inside the main window's work area, every control an operator
// may use lies inside the window, in view, and every field that shows values of a kind (an
// address, a port, a card, a date, a time, a number up to its limit) shows the widest of them
// whole at the program's font.
//
// The offscreen platform draws no real frame around a window of its own, so such a window's
// frame is taken as a child window's frame of the same size: Qt draws the frame of a child window
// of the main window itself, so that one is measured on a real child window.
#include "ShellDb.h"

#include "configuration/ConfigPanel.h"
#include "configuration/ConfigSettings.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/FieldChecks.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "shell/MDIMain.h"
#include "termsim/SimulatedTerminal.h"
#include "ui/FieldWidth.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"
#include "users/RegisterFace.h"
#include "users/UserRegisterWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>

#include <array>

using namespace shelltest;
using core::G;

namespace {

// The frame Qt draws around a child window of an MDI area, measured on one.
QMargins childFrameMargins()
{
    QMdiArea area;
    area.resize(600, 400);
    auto* inner = new QWidget;
    QMdiSubWindow* frame = area.addSubWindow(inner);
    area.show();
    frame->show();
    frame->resize(300, 200);
    const QPoint at = inner->mapTo(frame, QPoint(0, 0));
    return {at.x(), at.y(), frame->width() - at.x() - inner->width(), frame->height() - at.y() - inner->height()};
}

// A program folder with a logged-in administrator, a few rows in the tables the windows list, and
// the main window of the edition shown.
struct ShellCase {
    ShellCase(const QString& edition, const QString& site)
    {
        home.install(site, edition);
        G().gEditionName = edition;
        G().gSiteCode = site;
        if (!openShellDb(home))
            return;
        main = std::make_unique<shell::MDIMain>();
        const char* rows[] = {
            "INSERT INTO 부서코드 (부서코드, 부서명) VALUES ('001', '총무부')",
            "INSERT INTO 직책코드 (직책코드, 직책명) VALUES ('001', '과장')",
            "INSERT INTO 전체근무시간 (근무형식, 평일구분) VALUES ('1교대', 0)",
            "INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 발급일자) "
            "VALUES ('1A2B3C4D', '홍길동', '001', '001', '2026-01-02')",
            "INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
            "VALUES ('T0001', '정문', 3, 1, 1, '10.0.0.5', 5005, 1)",
            "INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES ('T0001', 1, '0')",
        };
        for (const char* sql : rows)
            if (!fixtures::run(QString::fromUtf8(sql)))
                return;
        if (!addOperator("admin", "관리자", "pw", 0))
            return;
        G().gOperatorGrade = "0";
        main->show();
        ready = QTest::qWaitForWindowExposed(main.get());
    }

    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
    std::unique_ptr<shell::MDIMain> main;
    bool ready = false;
};

QString text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The window's frame in screen coordinates: the child window's frame inside the main window, or,
// for a window of its own, a frame like a child window's where the window system placed it.
QRect frameOf(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return {sub->mapToGlobal(QPoint(0, 0)), sub->size()};
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return window->geometry();
    return {window->frameGeometry().topLeft(), window->size().grownBy(childFrameMargins())};
}

// A control the operator works with: a button, a field, a list.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QAbstractScrollArea*>(w);
}

bool isScrolledPage(const QWidget* w)
{
    auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// Controls of the window that are shown and enabled but lie outside it, or outside a panel that
// holds them (where they are cut off). A control on a scrolled page must be in view as the page
// opens: the operator should not have to look for it.
QStringList controlsOutside(QWidget* window)
{
    // What the window shows once every size it keeps is taken afresh.
    for (QWidget* w : window->findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* l : window->findChildren<QLayout*>())
        l->invalidate();
    if (window->layout())
        window->layout()->activate();
    QStringList out;
    QList<QWidget*> panels{window};
    panels << window->findChildren<QWidget*>();
    for (QWidget* w : panels) {
        // A panel smaller than its layout squeezes its controls below their size.
        QLayout* l = w->layout();
        if (!l || !w->isVisibleTo(window) && w != window || isControl(w))
            continue;
        const QSize need = l->minimumSize();
        if (need.width() > w->width() || need.height() > w->height())
            out << QStringLiteral("%1 %2 is %3x%4, its layout needs %5x%6")
                       .arg(QString::fromUtf8(w->metaObject()->className()), w->objectName())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        // Parts of a control (a spin box's field, a list's header) go with it.
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != window && !part && !isScrolledPage(p); p = p->parentWidget())
            part = isControl(p);
        if (part)
            continue;
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(w->metaObject()->className()), w->objectName())
            + (qobject_cast<QAbstractButton*>(w) ? QStringLiteral(" \"%1\"").arg(static_cast<QAbstractButton*>(w)->text())
                                                  : QString());
        for (QWidget* p = w->parentWidget(); p; p = p == window ? nullptr : p->parentWidget()) {
            const QRect inP(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(inP)) {
                out << QStringLiteral("%1 at %2 outside %3 %4x%5")
                           .arg(name, text(inP), p == window ? QStringLiteral("the window") : p->objectName())
                           .arg(p->width())
                           .arg(p->height());
                break;
            }
        }
    }
    return out;
}

// The fields of the window in view that cut the widest value of their kind: the kind the window
// gave the field, or what its validator, input mask or spin box says of its values.
QStringList fieldsCuttingValues(QWidget* window)
{
    QStringList out;
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(window))
            continue;
        const QString widest = fixtures::widestValueFor(field, ui::valueKindOf(field), ui::numberRangeOf(field));
        if (widest.isEmpty())
            continue;
        if (const QString cut = fixtures::cutOf(field, widest); !cut.isEmpty()) {
            // A spin box's own field goes by the spin box's name.
            const QWidget* named = qobject_cast<QAbstractSpinBox*>(field->parentWidget()) ? field->parentWidget() : field;
            out << QStringLiteral("%1 %2: %3").arg(QString::fromUtf8(named->metaObject()->className()), named->objectName(), cut);
        }
    }
    return out;
}

QStringList problemsInView(QWidget* window) { return controlsOutside(window) + fieldsCuttingValues(window); }

// What keeps the controls from being used, on every page of every tab widget of the window. The
// pages are turned without telling the window, which would start a page's terminal job.
QStringList problemsOnEveryPage(QWidget* window)
{
    QStringList out = problemsInView(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const QSignalBlocker quiet(tabs);
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == first)
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString& s : problemsInView(window))
                out << QStringLiteral("[%1] ").arg(tabs->tabText(i).trimmed()) + s;
        }
        tabs->setCurrentIndex(first);
    }
    out.removeDuplicates();
    return out;
}

// What keeps the opened window from fitting the main window of the case.
QStringList problemsOf(const QString& name, QWidget* window, const QRect& workArea)
{
    QStringList out;
    const QRect frame = frameOf(window);
    if (!workArea.contains(frame))
        out << QStringLiteral("frame %1 outside the work area %2").arg(text(frame), text(workArea));
    out << problemsOnEveryPage(window);
    for (QString& s : out)
        s.prepend(name + QStringLiteral(": "));
    return out;
}

void closeWindow(QWidget* window)
{
    ui::closeHostedWindow(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TstWindowFit : public QObject {
    Q_OBJECT
private slots:
    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("site");
        for (const char* edition : {"VORAN", "QELM", "WEX", "Orlev_Comp"})
            QTest::newRow(edition) << edition << "";
        // Sites that place windows or give them another face.
        for (const char* site : {"00544", "00516", "00455", "00314", "00263", "00341", "00496", "00539"})
            QTest::newRow(site) << "VORAN" << site;
        QTest::newRow("QELM at 00544") << "QELM" << "00544";
    }
    void everyWindowFits()
    {
        QFETCH(QString, edition);
        QFETCH(QString, site);
        ShellCase c(edition, site);
        QVERIFY(c.ready);
        const QRect workArea = c.main->clientArea();
        QStringList problems;
        QStringList names = core::registeredWindows();
        names.sort();
        for (const QString& name : names) {
            if (name == QLatin1String("frmZMain"))
                continue; // the home dashboard: always open, filling the work area
            QWidget* window = core::ShowChildForm(name);
            if (!window) {
                problems << name + QStringLiteral(": did not open");
                continue;
            }
            QCoreApplication::processEvents();
            problems << problemsOf(name, window, workArea);
            closeWindow(window);
        }
        for (const QString& p : problems)
            qWarning().noquote() << p;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    }

    // The terminal settings page of the user register for each family of terminals, which shows
    // its own set of settings.
    void registerSettingsPageFits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("ASCII family") << "0";
        QTest::newRow("byte family") << "3";
    }
    void registerSettingsPageFits()
    {
        QFETCH(QString, kind);
        ShellCase c("VORAN", "");
        QVERIFY(c.ready);
        auto* window = qobject_cast<users::UserRegisterWindow*>(core::ShowChildForm("frm사용자등록2"));
        QVERIFY(window);
        auto* tabs = window->findChild<QTabWidget*>("C1Tab");
        {
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(users::ConfigurationTab);
        }
        window->configPanel()->applyLayout(users::cfg::layoutFor(kind));
        QCoreApplication::processEvents();
        const QStringList problems = problemsOf("frm사용자등록2", window, c.main->clientArea());
        for (const QString& p : problems)
            qWarning().noquote() << p;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
        closeWindow(window);
    }

    // The configuration tab of a KX1 with its network settings stored and in its own block: the
    // addresses and the port show whole on the computer's side and on the terminal's.
    void configurationTabShowsNetworkSettingsWhole_data()
    {
        QTest::addColumn<QStringList>("stored"); // server, port, terminal, mask, gateway
        QTest::addColumn<QStringList>("read");
        QTest::newRow("a small office")
            << QStringList{"192.168.0.10", "8080", "192.168.0.100", "255.255.255.0", "192.168.0.1"}
            << QStringList{"192.168.0.10", "8080", "150.113.76.39", "255.255.255.0", "150.113.76.1"};
        QTest::newRow("the longest addresses")
            << QStringList{"192.168.100.200", "65535", "192.168.100.201", "255.255.255.255", "192.168.100.254"}
            << QStringList{"192.168.100.200", "65535", "192.168.100.201", "255.255.255.255", "192.168.100.254"};
    }
    void configurationTabShowsNetworkSettingsWhole()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, read);
        ShellCase c("VORAN", "");
        QVERIFY(c.ready);
        termsim::Identity id;
        id.device = 1;
        id.family = termsim::Family::Byte;
        termsim::SimulatedTerminal terminal(id);
        QVERIFY(terminal.listen(QHostAddress::LocalHost, 0));
        // Addresses as the block and the stored row keep them: last octet first.
        const auto octets = [](const QString& address) {
            QList<int> out;
            for (const QString& part : address.split('.'))
                out.prepend(part.toInt());
            return out;
        };
        // The terminal's block: the server's address at 236, its port at 240 (low byte first),
        // the terminal's address, mask and gateway from 248.
        proto::Bytes& block = terminal.terminal().byteConfigBlock();
        block.assign(400, 0);
        const std::pair<int, int> places[] = {{0, 236}, {2, 248}, {3, 252}, {4, 256}};
        for (const auto& [value, at] : places) {
            const QList<int> back = octets(read[value]);
            for (int i = 0; i < 4; ++i)
                block[std::size_t(at + i)] = proto::Byte(back[i]);
        }
        block[240] = proto::Byte(read[1].toInt() & 0xFF);
        block[241] = proto::Byte(read[1].toInt() >> 8);
        // The stored row's LAN: the same in hexadecimal pairs, with DHCP off and the bytes the tab
        // does not show as zeros.
        const auto hexOf = [](const QList<int>& bytes) {
            QString out;
            for (int b : bytes)
                out += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            return out;
        };
        const QString zeros = hexOf({0, 0, 0, 0, 0, 0});
        const QString lan = hexOf(octets(stored[0])) + hexOf({stored[1].toInt() & 0xFF, stored[1].toInt() >> 8})
            + zeros + hexOf(octets(stored[2])) + hexOf(octets(stored[3])) + hexOf(octets(stored[4]));
        QVERIFY(fixtures::run("UPDATE 단말기정보 SET 단말기IP = '127.0.0.1', 단말기PORT = ? WHERE 단말기코드 = 'T0001'",
                              {terminal.listenPort()}));
        QVERIFY(fixtures::run("UPDATE 단말기환경 SET LAN = ? WHERE 단말기코드 = 'T0001'", {lan}));

        auto* window = qobject_cast<users::UserRegisterWindow*>(core::ShowChildForm("frm사용자등록2"));
        QVERIFY(window);
        window->findChild<QTabWidget*>("C1Tab")->setCurrentIndex(users::ConfigurationTab);
        QTRY_COMPARE(window->findChild<QLineEdit*>("txtIPTerm(0)")->text(), read[2]);
        QCoreApplication::processEvents();

        // The computer's side, then the terminal's.
        const std::array<QStringList, 2> names{
            QStringList{"txtServerIP", "txtServerPort", "txtIP(0)", "txtIP(1)", "txtIP(2)"},
            QStringList{"txtServerIPTerm", "txtServerPortTerm", "txtIPTerm(0)", "txtIPTerm(1)", "txtIPTerm(2)"}};
        QStringList cut;
        for (std::size_t side = 0; side < names.size(); ++side) {
            for (int i = 0; i < names[side].size(); ++i) {
                auto* field = window->findChild<QLineEdit*>(names[side][i]);
                QVERIFY2(field, qPrintable(names[side][i]));
                QCOMPARE(field->text(), (side == 0 ? stored : read)[i]);
                if (const QString problem = fixtures::cutOf(field, field->text()); !problem.isEmpty())
                    cut << names[side][i] + QStringLiteral(": ") + problem;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        closeWindow(window);
    }

    // A window's size in twips is its outer size, caption and frame included, as the main
    // window's is; one larger than the work area takes the work area.
    void outerSizes_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("code editor") << "VORAN" << "frm부서코드" << QSize(11025, 7155);
        QTest::newRow("user register") << "VORAN" << "frm사용자등록2" << QSize(14895, 9345);
        QTest::newRow("time templates") << "VORAN" << "frm전체근무시간" << QSize(12225, 9240);
        QTest::newRow("day correction in its edition") << "QELM" << "frm근태수정_QELM" << QSize(15240, 9600);
        QTest::newRow("terminal register, a window of its own") << "VORAN" << "frm단말기정보" << QSize(11025, 7155);
        QTest::newRow("event collection, a window of its own") << "VORAN" << "frmEvent" << QSize(7845, 5745);
        QTest::newRow("notice panel, no frame") << "VORAN" << "frmCfg확인" << QSize(12195, 6180);
        QTest::newRow("per-person correction, taller than the work area")
            << "VORAN" << "frm근태수정_VORAN" << QSize(15240, 10950);
    }
    void outerSizes()
    {
        QFETCH(QString, edition);
        QFETCH(QString, name);
        QFETCH(QSize, twips);
        ShellCase c(edition, "");
        QVERIFY(c.ready);
        QWidget* window = core::ShowChildForm(name);
        QVERIFY(window);
        const QSize outer(ui::twipsToPixels(twips.width()), ui::twipsToPixels(twips.height()));
        QCOMPARE(frameOf(window).size(), outer.boundedTo(c.main->clientArea().size()));
        closeWindow(window);
    }
};

QTEST_MAIN(TstWindowFit)
#include "tst_windowfit.moc"

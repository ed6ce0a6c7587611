// Renders the main window, the login dialog and the accounts window on a real X server (Xvfb)
// with the Korean fonts of the installation, and keeps the pictures for review in
// build/artifacts/; reads the keyboard's lock states from that server.
#include "ShellDb.h"

#include "core/State.h"
#include "fixtures/ScriptedPrompt.h"
#include "shell/LoginDialog.h"
#include "shell/MDIMain.h"
#include "shell/OperatorAccountsWindow.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextLayout>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The keyboard extension's header names a member "explicit", a word of C++.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

using namespace shelltest;
using core::G;

namespace {

// True when every character of the text has a glyph in the font or its fallbacks.
bool rendersWithGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 index : run.glyphIndexes()) {
            if (index == 0)
                return false;
            ++glyphs;
        }
    }
    return glyphs > 0;
}

// Saves the window's picture and checks it is a real drawing, not one colour.
void keep(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral(CHRONAL_ARTIFACTS_DIR));
    const QImage image = w->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(CHRONAL_ARTIFACTS_DIR "/") + name + QStringLiteral(".png")));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 4, qPrintable(name));
}

} // namespace

class TstScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run under Xvfb");
        QVERIFY(!QFontDatabase::families(QFontDatabase::Korean).isEmpty());
    }

    void mainWindow()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("admin", "관리자", "pw", 0));
        G().gEditionName = "ACME"; // the toolbar shows too
        G().gCompanyName = "한국상사";
        shell::MDIMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(main.session().login("admin", "pw"));
        for (QAction* a : main.menuBar()->actions())
            if (a->isVisible())
                QVERIFY2(rendersWithGlyphs(a->text(), main.menuBar()->font()), qPrintable(a->text()));
        QVERIFY(rendersWithGlyphs(main.windowTitle(), main.font()));
        keep(&main, "MDIMain");
        QMenu* menu = main.item("mnu코드")->menu();
        menu->popup(main.mapToGlobal(QPoint(10, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        keep(menu, "MDIMain-menu");
        menu->close();
    }

    // The lock panels read the X server's keyboard: a Caps Lock set on the server lights "CAPS".
    void lockPanelsReadTheXServer()
    {
        fixtures::TestHome home;
        shell::MDIMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 && x11->connection());
        xcb_connection_t* c = x11->connection();
        const auto lockCaps = [c](bool on) {
            xcb_xkb_latch_lock_state(c, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, on ? XCB_MOD_MASK_LOCK : 0, 0, 0, 0,
                                     0, 0);
            xcb_flush(c);
        };
        lockCaps(true);
        QTRY_VERIFY((main.showLockStates(), main.statusPanelLit(2)));
        lockCaps(false);
        QTRY_VERIFY((main.showLockStates(), !main.statusPanelLit(2)));
    }

    void loginDialog()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        shell::Session session(nullptr);
        shell::LoginDialog dialog(&session);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QLabel* l : dialog.findChildren<QLabel*>())
            if (!l->isHidden())
                QVERIFY2(rendersWithGlyphs(l->text(), l->font()), qPrintable(l->text()));
        keep(&dialog, "frmPass_New");
    }

    void accountsWindow()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("admin", "관리자", "pw", 0));
        QVERIFY(addOperator("kim", "김철수", "pw", 1));
        QVERIFY(addOperator("lee", "이영희", "pw", 2));
        G().gOperatorGrade = "0";
        G().gBackColor = QColor(233, 233, 233);
        shell::OperatorAccountsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        keep(&window, "frm사용자코드");
    }
};

QTEST_MAIN(TstScreenshots)
#include "tst_screenshots.moc"

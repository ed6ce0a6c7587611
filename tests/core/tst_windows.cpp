// Child windows opened by name through the registry and the main window.
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/TestHome.h"
#include "shell/MDIMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {
class ProbeWindow : public QWidget {
public:
    ProbeWindow() { ++made; }
    static inline int made = 0;
};
// The child windows of the main window, without the home dashboard that is always there.
QList<QMdiSubWindow*> childWindows(const shell::MDIMain& main)
{
    QList<QMdiSubWindow*> out = main.mdiArea()->subWindowList();
    out.removeIf([](QMdiSubWindow* s) { return s->objectName() == QLatin1String("frmZMain"); });
    return out;
}
} // namespace

CHRONAL_REGISTER_WINDOW(ProbeWindow, "frmProbe")

class TstWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { ProbeWindow::made = 0; }

    void nothingOpensWhileLoggedOut()
    {
        fixtures::TestHome home;
        shell::MDIMain main;
        QVERIFY(core::ShowChildForm("frmProbe") == nullptr);
        QCOMPARE(ProbeWindow::made, 0);
        QVERIFY(!core::IsFormLoaded("frmProbe"));
    }

    void unknownNameOpensNothing()
    {
        fixtures::TestHome home;
        core::G().gOperatorGrade = "0";
        shell::MDIMain main;
        QVERIFY(core::ShowChildForm("frmNotBuilt") == nullptr);
        QVERIFY(childWindows(main).isEmpty());
    }

    void openOnceThenBringToFront()
    {
        fixtures::TestHome home;
        core::G().gOperatorGrade = "1";
        shell::MDIMain main;
        main.show();
        QWidget* w = core::ShowChildForm("frmProbe");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("frmProbe"));
        QVERIFY(core::IsFormLoaded("frmProbe"));
        QVERIFY(!core::IsFormLoaded("FRMPROBE"));
        QMdiSubWindow* sub = childWindows(main).value(0);
        QVERIFY(sub);
        sub->showMaximized();
        QVERIFY(sub->isMaximized());

        QCOMPARE(core::ShowChildForm("frmProbe"), w);
        QCOMPARE(ProbeWindow::made, 1);
        QCOMPARE(childWindows(main).size(), 1);
        QVERIFY(!sub->isMaximized());
        QCOMPARE(main.mdiArea()->activeSubWindow(), sub);

        sub->close();
        QTRY_VERIFY(!core::IsFormLoaded("frmProbe"));

        // A window that closes itself leaves no empty frame behind.
        QWidget* again = core::ShowChildForm("frmProbe");
        QVERIFY(again);
        QCOMPARE(childWindows(main).size(), 1);
        again->close();
        QTRY_COMPARE(childWindows(main).size(), 0);
        QVERIFY(!core::IsFormLoaded("frmProbe"));
    }
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"

// Windows opened by name through the registry and the main window: child windows, windows of
// their own, panels, and one class under two names.
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/TestHome.h"
#include "shell/MDIMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

namespace {
class ProbeWindow : public QWidget {
public:
    ProbeWindow() { ++made; }
    static inline int made = 0;
};
class OwnProbe : public QWidget {
public:
    OwnProbe() { resize(300, 200); }
};
class PanelProbe : public QWidget {
public:
    PanelProbe() { resize(240, 120); }
};
// One class under two names: it learns by which name it was opened and acts on it.
class TwoNameProbe : public QWidget {
public:
    explicit TwoNameProbe(const QString& systemName) : openedAs(systemName) {}
    bool siteVariant() const { return openedAs == QLatin1String("frmTwoB"); }
    const QString openedAs;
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
CHRONAL_REGISTER_WINDOW(OwnProbe, "frmOwnProbe", core::WindowKind::OwnWindow)
CHRONAL_REGISTER_WINDOW(PanelProbe, "frmPanelProbe", core::WindowKind::Panel)
CHRONAL_REGISTER_WINDOW(TwoNameProbe, "frmTwoA")
CHRONAL_REGISTER_SITE_WINDOW(TwoNameProbe, "frmTwoB", "frmTwoA", "00516")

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
    void windowOfItsOwnIsTopLevelFixedAndCentred()
    {
        fixtures::TestHome home;
        core::G().gOperatorGrade = "1";
        shell::MDIMain main;
        main.show();
        QWidget* w = core::ShowChildForm("frmOwnProbe");
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QVERIFY(!w->parentWidget());
        QVERIFY(childWindows(main).isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        // The size it gave itself is its outer size: the frame and caption take their part.
        const QSize outer = w->size().grownBy(core::windowFrameMargins(w));
        QCOMPARE(outer, QSize(300, 200));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        // Centred on the main window's work area.
        const QRect frame(w->frameGeometry().topLeft(), outer);
        QVERIFY2((frame.center() - main.clientArea().center()).manhattanLength() <= 2, "centred on the work area");
        QVERIFY(main.clientArea().contains(frame));

        // Opened again: the same window, brought to the front.
        w->showMinimized();
        QCOMPARE(core::ShowChildForm("frmOwnProbe"), w);
        QVERIFY(!w->isMinimized());
        w->close();
        QTRY_VERIFY(!core::IsFormLoaded("frmOwnProbe"));
    }

    void panelIsFramelessAndCentredOnTheClientArea()
    {
        fixtures::TestHome home;
        core::G().gOperatorGrade = "1";
        shell::MDIMain main;
        main.show();
        // Made for another window's use first (as a notice window is filled before it shows).
        QWidget* made = core::createWindow("frmPanelProbe");
        QVERIFY(made && !made->isVisible());
        QWidget* w = core::ShowChildForm("frmPanelProbe");
        QCOMPARE(w, made);
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->windowType(), Qt::Tool); // kept above the main window, out of the task bar
        QCOMPARE(w->parentWidget(), &main);
        QVERIFY(childWindows(main).isEmpty());
        const QRect client = main.clientArea();
        QVERIFY(!client.isEmpty());
        QVERIFY2((w->geometry().center() - client.center()).manhattanLength() <= 6, "centred on the client area");
        w->close();
        QTRY_VERIFY(!core::IsFormLoaded("frmPanelProbe"));
    }

    void oneClassUnderTwoNames_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("opened");
        QTest::newRow("the site of the variant") << "00516" << "frmTwoB";
        QTest::newRow("any other site") << "00544" << "frmTwoA";
    }
    void oneClassUnderTwoNames()
    {
        QFETCH(QString, site);
        QFETCH(QString, opened);
        fixtures::TestHome home;
        core::G().gSiteCode = site;
        core::G().gOperatorGrade = "1";
        shell::MDIMain main;
        main.show();
        QCOMPARE(core::siteWindowName("frmTwoA"), opened);
        QCOMPARE(core::siteWindowName("frmProbe"), QString("frmProbe"));
        auto* w = dynamic_cast<TwoNameProbe*>(core::ShowChildForm(core::siteWindowName("frmTwoA")));
        QVERIFY(w);
        QCOMPARE(w->objectName(), opened);
        QCOMPARE(w->openedAs, opened);
        QCOMPARE(w->siteVariant(), opened == "frmTwoB");
        QCOMPARE(core::windowKind(opened), core::WindowKind::Child);
        QCOMPARE(childWindows(main).size(), 1);

        // An opener that names the first window opens it at every site, beside the variant.
        auto* first = dynamic_cast<TwoNameProbe*>(core::ShowChildForm("frmTwoA"));
        QVERIFY(first);
        QCOMPARE(first->openedAs, QString("frmTwoA"));
        QCOMPARE(first == w, opened == "frmTwoA");
        QVERIFY(core::IsFormLoaded(opened));
        for (QMdiSubWindow* sub : childWindows(main))
            sub->close();
        QTRY_VERIFY(childWindows(main).isEmpty());
    }
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"

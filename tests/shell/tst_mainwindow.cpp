#include <QTest>
class TstMainWindow : public QObject { Q_OBJECT };
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

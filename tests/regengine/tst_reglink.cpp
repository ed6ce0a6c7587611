#include "RegFixture.h"
class TstRegLink : public QObject { Q_OBJECT };
QTEST_MAIN(TstRegLink)
#include "tst_reglink.moc"

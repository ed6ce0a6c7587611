// termfinder: finds the KX1 terminals on the LAN and writes the network settings of one.
#include "finder/Form1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const termfinder::Version v = termfinder::kVersion;
    QApplication::setApplicationName(QStringLiteral("termfinder"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));

    QString error;
    const auto options = termfinder::parseOptions(QApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "termfinder: %s\n", qPrintable(error));
        return 2;
    }
    termfinder::Form1 form(*options);
    form.show();
    return QApplication::exec();
}

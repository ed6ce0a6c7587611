// Chronal3: time-and-attendance, canteen meals and door access beside card and fingerprint
// terminals.
#include "core/Prompt.h"
#include "core/SingleInstance.h"
#include "core/Startup.h"
#include "shell/MDIMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronal3"));
    // Qt's own buttons and menus in Korean (message boxes fall back to their own texts).
    core::loadQtKorean();

    core::Startup startup;
    switch (startup.run()) {
    case core::Startup::Outcome::SecondInstance:
        return 0;
    case core::Startup::Outcome::Failed:
        core::showCritical(startup.error(), QStringLiteral("Chronal3"));
        return 1;
    case core::Startup::Outcome::Ready:
        break;
    }

    shell::MDIMain main;
    QObject::connect(startup.instance(), &core::SingleInstance::raiseRequested, &main,
                     &shell::MDIMain::bringProgramToFront);
    main.show();
    return app.exec();
}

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
    if (const int status = startup.start(); status != core::Startup::kGoOn)
        return status;

    shell::MDIMain main;
    QObject::connect(startup.instance(), &core::SingleInstance::raiseRequested, &main,
                     &shell::MDIMain::bringProgramToFront);
    main.show();
    return app.exec();
}

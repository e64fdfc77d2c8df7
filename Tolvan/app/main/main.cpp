// tolvan: the viewer's executable. The application object does the start; this only makes the Qt
// application and the user's profile and runs the event loop.
#include <QApplication>

#include <clocale>
#include <memory>

#include "app/CKorvoApp.h"
#include "app/CTerminationSignal.h"
#include "kernel/Profile.h"
#include "ui/QSettingsProfile.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // QApplication took the whole locale from the environment; numbers stay in the "C" form.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName("ZEB");
    QApplication::setApplicationName("Tolvan");
    QApplication::setDesktopFileName("org.zeb.Tolvan");

    auto profile = std::make_shared<ui::QSettingsProfile>();
    kernel::SetApplicationProfile(profile);
    // SIGTERM and SIGINT end the session as File / Exit does.
    const CTerminationSignal termination;
    int code = 0;
    {
        CKorvoApp app(*profile);
        if (!app.InitInstance(QApplication::arguments())) return app.ExitCode();
        code = app.ExitInstance(termination.WasReceived() ? 0 : QApplication::exec());
    }
    return code;
}

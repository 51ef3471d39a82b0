#include "app/build_stamp.h"
#include "app/startup.h"

#include "platform/ui/application.h"

// Compiled anew at every build, so each build carries its own stamp.
extern const char* const tabelBuildDate;
extern const char* const tabelBuildTime;

int main(int argc, char* argv[])
{
    pf::GuardedApplication application(argc, argv);
    pf::Application::ensureUtf8Text();   // after Qt, which sets the locale from the environment
    application.setQuitOnLastWindowClosed(false);
    pf::Application::installRussian();
    setBuildStampTexts(tabelBuildDate, tabelBuildTime);
    return app::run(QApplication::arguments().mid(1));
}

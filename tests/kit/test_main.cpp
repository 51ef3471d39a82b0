#include "app/startup.h"

#include "platform/ui/application.h"

#include <gtest/gtest.h>

// Tests run headless with the client's Russian texts and formats.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::ClientApplication application(argc, argv);   // as the client runs its handlers
    pf::Application::ensureUtf8Text();                // after Qt, which sets the locale from the environment
    application.setQuitOnLastWindowClosed(false);
    app::installRussian();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

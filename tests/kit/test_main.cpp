#include "app/startup.h"
#include "data/data_module.h"
#include "kit/core.h"

#include "platform/ui/application.h"

#include <gtest/gtest.h>

// Tests run headless with the client's Russian texts and formats, and reach
// their databases as the client connects.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::GuardedApplication application(argc, argv);   // as the client runs its handlers
    pf::Application::ensureUtf8Text();                // after Qt, which sets the locale from the environment
    application.setQuitOnLastWindowClosed(false);
    pf::Application::installRussian();
    kit::serverAccess() = {[](const QString& database, const QString& server) {
                               return app::connectionString(database, server);
                           },
                           TDataModule6::sessionSettings()};
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

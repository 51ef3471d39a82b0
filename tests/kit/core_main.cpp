#include "platform/ui/application.h"

#include <gtest/gtest.h>

// The platform's tests: headless, with Russian texts for Qt's own dialogs.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::GuardedApplication application(argc, argv);
    pf::Application::ensureUtf8Text();
    application.setQuitOnLastWindowClosed(false);
    pf::Application::installRussian();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

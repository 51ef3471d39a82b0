#include "app/startup.h"
#include "data/data_module.h"
#include "kit/core.h"

// The client's tests reach their databases as the client connects.
int main(int argc, char** argv)
{
    return kit::runTests(argc, argv, [] {
        kit::serverAccess() = {[](const QString& database, const QString& server) {
                                   return app::connectionString(database, server);
                               },
                               TDataModule6::sessionSettings()};
    });
}

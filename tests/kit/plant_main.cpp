#include "data/data_module.h"
#include "kit/core.h"

// The tests of the rules below the windows: their own statements run in the
// session the client sets on its connection.
int main(int argc, char** argv)
{
    return kit::runTests(argc, argv, [] { kit::serverAccess().sessionSettings = TDataModule6::sessionSettings(); });
}

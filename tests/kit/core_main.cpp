#include "kit/core.h"

// The platform's tests reach their databases as a plain ODBC client.
int main(int argc, char** argv)
{
    return kit::runTests(argc, argv);
}

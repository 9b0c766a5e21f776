// helm with the Avocet test family in the Heron family's place, for tests/e2e/avocet_*.sh: a
// simulated unit named "..._Heron_..." opens the test family's ball.
#include "shell/AppMain.h"
#include "shell/FamilyTable.h"
#include "tests/device/avocet/TestAvocetUnit.h"

int main(int argc, char** argv)
{
    FamilyTable::Replace(&devtest::kTestAvocetUnitFamily);
    return AppMain(argc, argv);
}

// helm with the Avocet test family in the Heron family's place, for tests/e2e/avocet_*.sh: a
// simulated unit named "..._Heron_..." opens the test family's ball. The file-transfer login is
// read from the data folder's login file, which the test writes.
#include "comm/net/FtpCredentialsFile.h"
#include "platform/posix/Folders.h"
#include "shell/AppMain.h"
#include "shell/FamilyTable.h"
#include "tests/device/avocet/TestAvocetUnit.h"

#include <memory>
#include <string>

int main(int argc, char** argv)
{
    FamilyTable::Replace(&devtest::kTestAvocetUnitFamily);
    std::string data;
    std::unique_ptr<FtpCredentialsFile> login;
    if (Folders::GetSpecialFolderPath(Folders::APP_DATA, data)) {
        login = std::make_unique<FtpCredentialsFile>(data + "/Helm");
        FtpCredentials::Install(login.get());
    }
    const int result = AppMain(argc, argv);
    FtpCredentials::Install(nullptr);
    return result;
}

/*
 * Drives the setup pages with mouse presses on a headless screen and compares what they show with
 * the real state of the system: the kernel's data for an adapter, a local web server, and a
 * settings folder mounted read-only. Each test first enters a namespace of its own, because it
 * changes links, listens on a port or mounts a folder. The fixture tests then build host, link,
 * root and page in that order, each handed to a later one, and teardown runs the other way.
 * Results that come in the background are awaited by ticking the page until the text appears.
 */
#include "shell/HostSetupLink.h"

#include "hosts/headless/UiHostHeadless.h"
#include "shell/HelmBall.h"
#include "shell/HelmSetupPage.h"
#include "shell/HostBall.h"
#include "tests/shell/HostTestEnvironment.h"
#include "tests/shell/PagesFixture.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace HostSetupLinkTestLocal {

namespace {

// Only standard output is kept and the exit status is dropped. A command that cannot run therefore
// gives an empty string, which the callers notice when their search for a JSON field finds
// nothing.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// True if one TCP connection to the loopback address succeeds. The connection is closed at once
// and sends nothing, so this can be polled until a server listens.
bool Accepts(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// The simulated controller whose LAN 2 adapter is v0 of the test's namespace.
class Lan2Test : public ::testing::Test {
protected:
    // Called from the test body instead of SetUp, because the namespace, and for the web test the
    // server, must be there before the page first looks at them.
    void Build()
    {
        // Both files are written before the HostBall is made, since its hardware mode is asserted
        // right after construction.
        env.WriteControllerSettings("[HelmSetup]\r\nHelmHwMode=HELM_SIMULATE\r\n");
        // The gateway is given only here, so the page's third LAN 2 value must come from this
        // text, while the address and mask are compared with the kernel's.
        HostTestEnvironment::WriteFile(
            env.Root() / "Registry.ini",
            "[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\11]\nServiceName=sz:v0\n"
            "[SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\v0]\n"
            "DhcpDefaultGateway=sz:10.77.0.254\n");
        host = std::make_unique<HostBall>(std::vector<std::string>{"helm"});
        ASSERT_EQ(host->GetHardwareMode(), HW_SIMULATE);
        host->WriteSettingString("HostSetup", HostSetupLink::WEB_ADDRESS_KEY, "http://127.0.0.1:8765/");
        link = std::make_unique<HostSetupLink>(host.get());
        root = std::make_unique<HelmBall>(HW_SIMULATE, host.get());
        root->LoadSettings();
        ASSERT_TRUE(root->Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(root.get()));
        pageHost = std::make_unique<pagestest::FakePageHost>(*root);
        setup = std::make_unique<HelmSetupPage>(*root, *pageHost, link.get());
        ASSERT_TRUE(setup->AddPage(1002, 488, 4, SKIN_TAB, UiRect(0, 62, 640, 480), root.get()));
        setup->SetActive(true);
        pagestest::Press(screen, setup->Network().Tab());
    }
    // The page goes first because it was given the root, the page host and the link. The root is
    // detached from the screen before it is destroyed, and the host goes last because link and
    // root were both given its pointer.
    void TearDown() override
    {
        setup.reset();
        screen.DetachRoot();
        root.reset();
        link.reset();
        host.reset();
    }
    // Ticks before each look, so that a check finished in the background can reach the status
    // line. Returns false if the text has not appeared when WaitFor gives up.
    bool StatusBecomes(const std::string& text)
    {
        return WaitFor([&] {
            setup->Tick(1, 0);
            return setup->Network().StatusLine().Text() == text;
        });
    }

    // Declared before the pointers and so destroyed after them: the screen and the environment
    // outlive every ball built on them.
    UiHostHeadless screen{640, 480};
    HostTestEnvironment env;
    std::unique_ptr<HostBall> host;
    std::unique_ptr<HostSetupLink> link;
    std::unique_ptr<HelmBall> root;
    std::unique_ptr<pagestest::FakePageHost> pageHost;
    std::unique_ptr<HelmSetupPage> setup;
};

}  // namespace

TEST_F(Lan2Test, TheNetworkPageShowsTheAdapterAsTheKernelHasIt)
{
    HELM_RUN_IN_OWN_NETNS();
    Build();
    HelmSetupPage::NetworkPage& net = setup->Network();
    const std::string json = Shell("ip -j addr show dev v0");
    ASSERT_NE(json.find("\"local\":\"10.77.0.1\""), std::string::npos) << json;
    ASSERT_NE(json.find("\"prefixlen\":24"), std::string::npos) << json;
    EXPECT_EQ(net.Lan2Value(0).Text(), "10.77.0.1");
    EXPECT_EQ(net.Lan2Value(1).Text(), "255.255.255.0");
    EXPECT_EQ(net.Lan2Value(2).Text(), "10.77.0.254");
    EXPECT_TRUE(net.Lan2Value(0).IsVisible());

    ASSERT_EQ(std::system("ip link set v0 down"), 0);
    ASSERT_NE(Shell("ip -j link show dev v0").find("\"operstate\":\"DOWN\""), std::string::npos);
    // The new state is expected as soon as the press returns, with no tick in between.
    pagestest::Press(screen, net.DetectButton());
    EXPECT_EQ(net.StatusLine().Text(), "LAN 2 Not Connected");
    EXPECT_FALSE(net.Lan2Value(0).IsVisible());
}

TEST_F(Lan2Test, WebReachabilityIsCheckedWithoutBlockingTheUiThread)
{
    HELM_RUN_IN_OWN_NETNS();
    TestProcess server;
    ASSERT_TRUE(server.StartLogged({"/usr/bin/python3", "-m", "http.server", "8765", "--bind", "127.0.0.1"},
                                   env.Root().string() + "/http.log"));
    // The server must listen before Build, because the first "Available" is expected without a
    // press on the detect button.
    ASSERT_TRUE(WaitFor([] { return Accepts(8765); }));
    Build();
    HelmSetupPage::NetworkPage& net = setup->Network();
    EXPECT_TRUE(StatusBecomes("Connected. Hv Website Available")) << net.StatusLine().Text();

    // The server is frozen, so no answer can come while the press runs: a press that checked on the
    // UI thread would come back only with the check's failure, and so would a tick that did.
    ASSERT_TRUE(server.Pause(true));
    pagestest::Press(screen, net.DetectButton());
    for (int i = 0; i < 5; ++i)
        setup->Tick(1, 0);
    EXPECT_EQ(net.StatusLine().Text(), "Connected. Checking the Hv Website ...") << "the press or a tick waited for the check";
    // With the server gone the pending check can only fail, and the ticks in StatusBecomes bring
    // that failure to the status line.
    server.Stop();
    EXPECT_TRUE(StatusBecomes("Connected. Hv Website Not Available")) << net.StatusLine().Text();
}

// The settings folder made read-only by a bind mount (root may write any folder whatever its mode);
// the namespace the test runs in has a mount namespace of its own, so the mount stays inside.
TEST(SetupReadOnlyFolder, AChangeFailsWithAMessageAndNothingSavedIsLost)
{
    HELM_RUN_IN_OWN_NETNS();
    UiHostHeadless screen(640, 480);
    HostTestEnvironment env;
    auto host = std::make_unique<HostBall>(std::vector<std::string>{"helm"});
    ASSERT_FALSE(host->IsController());
    // Written while the folder can still be changed. These two values are what must survive, and
    // the 2 is looked for again after the failed reset.
    ASSERT_TRUE(host->WriteSettingString("HelmSetup", "ColorSchemeNo", "2"));
    ASSERT_TRUE(host->WriteSettingString("HelmSetup", "StickyClip", "OFF"));
    const std::string folder = env.DataFolder().string();
    auto read = [&] {
        std::ifstream in(host->GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = read();
    // The folder is first bound onto itself, because a remount needs an existing mount point. The
    // read-only flag then applies to this folder alone and not to the file system around it.
    ASSERT_EQ(std::system(("mount --bind '" + folder + "' '" + folder + "' && mount -o remount,bind,ro '" + folder +
                           "' '" + folder + "'").c_str()),
              0);

    HostSetupLink link(host.get());
    auto root = std::make_unique<HelmBall>(HW_DESKTOP, host.get());
    root->LoadSettings();
    ASSERT_TRUE(root->Create(1, 0, 0, 640, 480, 0, true, nullptr));
    ASSERT_TRUE(screen.AttachRoot(root.get()));
    pagestest::FakePageHost pageHost(*root);
    auto setup = std::make_unique<HelmSetupPage>(*root, pageHost, &link);
    ASSERT_TRUE(setup->AddPage(1002, 488, 4, SKIN_TAB, UiRect(0, 62, 640, 480), root.get()));
    setup->SetActive(true);

    HelmSetupPage::SecurityPage& security = setup->Security();
    pagestest::Press(screen, security.Tab());
    pagestest::Press(screen, security.StickyButton());
    ASSERT_TRUE(security.IsDialogOpen());
    EXPECT_EQ(security.Dialog().Line(0), "The change could not be saved.");
    pagestest::Dump(screen, "setup-read-only.png");
    EXPECT_EQ(read(), saved);

    HelmSetupPage::InfoPage& info = setup->Info();
    pagestest::Press(screen, info.Tab());
    pagestest::Press(screen, info.ResetButton());
    pagestest::Press(screen, *info.Dialog().Button(0));   // "Yes"
    ASSERT_TRUE(info.IsDialogOpen());
    EXPECT_EQ(info.Dialog().Line(0), "The setup could not be reset.");
    EXPECT_EQ(read(), saved) << "the settings file is still there";
    EXPECT_EQ(root->Settings().GetColorSchemeNo(), 2) << "reloaded from the file that stayed";

    setup.reset();
    screen.DetachRoot();
    root.reset();
    host.reset();
    // Comes after page, root and host are gone, since umount refuses a folder in which a file is
    // still open.
    EXPECT_EQ(std::system(("umount '" + folder + "'").c_str()), 0);
}

}  // namespace HostSetupLinkTestLocal

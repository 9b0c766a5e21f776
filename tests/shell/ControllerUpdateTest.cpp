/*
 * Tests the program update from package to installed program. A package is a cabinet holding the
 * program, a version manifest and resources; Unpack checks it and places it in an update folder,
 * and Install then swaps it with the installed program folder in steps that can be interrupted.
 * Packages arrive by three routes, a shared folder, HTTPS and a frame's disk, and the tests of
 * these stop at the unpacked program. The programs are small shell scripts that print a word, so
 * running one shows which version is in place and that it is executable.
 */
#include "shell/ControllerUpdate.h"

#include "platform/crypto/FileDigest.h"
#include "shell/MemorySettings.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/CabinetMaker.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace ControllerUpdateTestLocal {

namespace fs = std::filesystem;

namespace {

// A program that says which it is, as the installed one must be runnable after every step.
std::string Program(const std::string& says) { return "#!/bin/sh\necho " + says + "\n"; }

// The smallest full package: a program, a manifest whose version line ends in CR LF, and a
// resource in a subfolder, which shows that folders are unpacked too.
cabinets::Files Package(const std::string& version, const std::string& says = "new")
{
    return { { "helm", Program(says) }, { "helm.version", version + "\r\n" }, { "res/a.tga", "img" } };
}

// What a program prints when run, or "" when it cannot run.
std::string RunProgram(const std::string& path)
{
    TestProcess process;
    std::string line;
    // A program that cannot be started and one that prints no line in time both give "", so a test
    // comparing with "" accepts either.
    if (!process.StartPiped({ path }) || !process.ReadLine(line, 5000))
        return "";
    return line;
}

// A controller root with an installed old program and a folder of packages.
class ControllerUpdateRoot : public ::testing::Test {
protected:
    // Also called by hand in the install step test to rebuild the root, so it has to work when the
    // packages folder already exists; create_directories allows that.
    void SetUp() override
    {
        fs::create_directories(m_dir.Path() / "root" / "Program");
        const std::string old = (m_dir.Path() / "root" / "Program" / "helm").string();
        cabinets::Write(old, Program("old"));
        // Without the execute permission the old program could not be run, and the checks for
        // "old" would fail for the wrong reason.
        fs::permissions(old, fs::perms::owner_all);
        fs::create_directories(m_dir.Path() / "packages");
    }
    std::string Root() const { return (m_dir.Path() / "root").string(); }
    std::string MakePackage(const std::string& name, const cabinets::Files& files)
    {
        const std::string cab = m_dir.File("packages/" + name);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
        // string; a failure is recorded here and the path is returned anyway.
        EXPECT_TRUE(cabinets::Make(m_dir.Path() / ("src-" + name), cab, files));
        return cab;
    }

    testpaths::TempDir m_dir;
    SysLogCapture m_log;
};

}  // namespace

TEST(ControllerUpdateVersion, ReadsTheMinorAsTheDigitsAfterTheDot)
{
    // The minor is kept both as a number and as a decimal fraction in millionths. "4.10" has minor
    // 10 but fraction 100000, the same as "4.1", while "4.05" has minor 5 and fraction 50000 and
    // is therefore older. Parts after the second dot do not change the result.
    const struct { const char* text; bool ok; int major, minor, fraction; } cases[] = {
        { "8.4.00", true, 8, 4, 400000 },  { "10.1", true, 10, 1, 100000 },   { "4.0", true, 4, 0, 0 },
        { "4.1", true, 4, 1, 100000 },     { "4.10", true, 4, 10, 100000 },   { "4.05", true, 4, 5, 50000 },
        { "8.40.00.30457", true, 8, 40, 400000 },
        { "8", false, 0, 0, 0 },      { "8.", false, 0, 0, 0 },     { ".4", false, 0, 0, 0 },
        { "v8.4", false, 0, 0, 0 },   { "", false, 0, 0, 0 },       { "9999999.1", false, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 makes a field that the parser forgot to set show up in the checks, even
        // where 0 is expected.
        ControllerUpdate::Version v{ -1, -1, -1 };
        EXPECT_EQ(ControllerUpdate::ParseVersion(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v.major, c.major);
            EXPECT_EQ(v.minor, c.minor);
            EXPECT_EQ(v.MinorFraction(), c.fraction);
        }
    }
}

TEST_F(ControllerUpdateRoot, UnpackAcceptsAndRefusesPackages)
{
    // The cabinet is made with a harmless name that is then patched to one pointing outside the
    // folder. The old and new names have the same length, four characters, so nothing else in the
    // cabinet has to move.
    const std::string bad = MakePackage("dotdot.cab", { { "helm", Program("x") }, { "helm.version", "8.4" }, { "zz/x", "e" } });
    ASSERT_TRUE(cabinets::PatchName(bad, "zz\\x", "..\\x"));
    const std::string absolute = MakePackage("abs.cab", { { "helm", Program("x") }, { "helm.version", "8.4" }, { "zabs", "e" } });
    ASSERT_TRUE(cabinets::PatchName(absolute, "zabs", "\\abs"));
    const std::string good = MakePackage("good.cab", Package("8.4.00"));
    const std::string truncated = m_dir.File("packages/truncated.cab");
    // Keeps the first 90 bytes, so the package starts like a good one and then breaks off.
    cabinets::Write(truncated, cabinets::Read(good).substr(0, 90));

    // Second generation and simulation take nothing older than 4.1, compared by fraction: 4.09.30
    // gives 90000 and is refused against 100000, while 4.10 gives 100000 and passes. The first
    // generation accepts 4.0, and a desktop does not need a manifest. A version that is too old is
    // named in the message, unlike a damaged package.
    const struct { const char* name; HardwareMode mode; std::string package; bool ok; const char* message; } cases[] = {
        { "good on gen2",            HW_GEN2,     good,                                              true,  "" },
        { "two-digit major",         HW_GEN2,     MakePackage("ten.cab", Package("10.1")),           true,  "" },
        { "4.1 is the oldest taken", HW_SIMULATE, MakePackage("41.cab", Package("4.1")),             true,  "" },
        { "4.0 on gen2",             HW_GEN2,     MakePackage("40.cab", Package("4.0")),             false, "Illegal version of update file (4.0)" },
        { "4.05 is older than 4.1",  HW_GEN2,     MakePackage("405.cab", Package("4.05")),           false, "Illegal version of update file (4.05)" },
        { "4.10 is 4.1",             HW_GEN2,     MakePackage("410.cab", Package("4.10")),           true,  "" },
        { "4.09.30 is older",        HW_SIMULATE, MakePackage("409.cab", Package("4.09.30")),        false, "Illegal version of update file (4.09.30)" },
        { "4.0 on gen1",             HW_GEN1,     MakePackage("40b.cab", Package("4.0")),            true,  "" },
        { "no manifest",             HW_GEN2,     MakePackage("nover.cab", { { "helm", "p" } }),     false, "Bad update file" },
        { "no manifest on desktop",  HW_DESKTOP,  MakePackage("nover2.cab", { { "helm", "p" } }),    true,  "" },
        { "no program",              HW_GEN2,     MakePackage("noprog.cab", { { "helm.version", "8.4" } }), false, "Bad update file" },
        { "parent name",             HW_GEN2,     bad,                                               false, "Bad update file" },
        { "absolute name",           HW_GEN2,     absolute,                                          false, "Bad update file" },
        { "truncated",               HW_GEN2,     truncated,                                         false, "Bad update file" },
        { "missing file",            HW_GEN2,     m_dir.File("packages/none.cab"),                   false, "Could not locate update files or network path" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerUpdate update(Root(), c.mode);
        // A successful Unpack must clear the caller's message, which an empty initial text could
        // not show.
        std::string message = "stale";
        EXPECT_EQ(update.Unpack(c.package, message), c.ok);
        EXPECT_EQ(message, c.message);
        // "..\x" taken from the update folder would land in the root; the next check covers one
        // level higher.
        EXPECT_FALSE(fs::exists(m_dir.Path() / "root" / "x"));
        EXPECT_FALSE(fs::exists(m_dir.Path() / "x"));
        EXPECT_EQ(RunProgram(update.ProgramPath()), "old") << "unpacking never touches the installed program";
    }

    ControllerUpdate offline(Root(), HW_GEN2);
    // The same missing package was reported above as a file that could not be located. With the
    // network reported as down, the message names that cause instead.
    offline.SetNetworkState([] { return false; });
    std::string message;
    EXPECT_FALSE(offline.Unpack(m_dir.File("packages/none.cab"), message));
    EXPECT_EQ(message, "No network connection");
}

TEST_F(ControllerUpdateRoot, AFailureAfterAnyInstallStepLeavesARunnableProgram)
{
    const std::string package = MakePackage("good.cab", Package("8.4.00"));
    const int steps[] = { ControllerUpdate::STEP_STAGED, ControllerUpdate::STEP_COPIED, ControllerUpdate::STEP_SWAPPED,
                          ControllerUpdate::STEP_OLD_REMOVED };
    for (int stop : steps) {
        SCOPED_TRACE(stop);
        // Each round needs the old program installed again, since the previous round ended with
        // the new one. The package lies outside the root and survives.
        fs::remove_all(Root());
        SetUp();
        ControllerUpdate update(Root(), HW_GEN2);
        std::string message;
        ASSERT_TRUE(update.Unpack(package, message)) << message;
        // The hook lets steps before `stop` continue and ends the install at `stop`. With
        // STEP_SWAPPED it returns true for STEP_STAGED and STEP_COPIED, then false, so the test
        // relies on the step constants rising in the order of the work.
        update.SetStepHook([&](int step) { return step < stop; });
        EXPECT_EQ(update.Install(), false);
        const std::string runs = RunProgram(update.ProgramPath());
        // The hook is called after a step's work is done, so a stop at STEP_SWAPPED already finds
        // the new program in place.
        EXPECT_EQ(runs, stop < ControllerUpdate::STEP_SWAPPED ? "old" : "new");

        update.SetStepHook(nullptr);
        // There is no second Unpack, so an interrupted Install must leave the unpacked files
        // usable for another try, even when it stopped after the old program was removed.
        ASSERT_TRUE(update.Install()) << "the next run installs over whatever the last one left";
        EXPECT_EQ(RunProgram(update.ProgramPath()), "new");
        EXPECT_EQ(cabinets::Read(Root() + "/Program/res/a.tga"), "img");
        for (const char* leftover : { "Program.new", "Program.old" })
            EXPECT_FALSE(fs::exists(Root() + "/" + leftover)) << leftover;
    }
}

TEST_F(ControllerUpdateRoot, RecoverPutsBackAProgramFolderLeftAside)
{
    // Builds the state of an install that stopped after moving the program folder aside and before
    // a new one took its place. Nothing can be run from the program path until Recover renames the
    // folder back.
    fs::rename(Root() + "/Program", Root() + "/Program.old");
    ControllerUpdate update(Root(), HW_GEN2);
    EXPECT_TRUE(update.Recover());
    EXPECT_EQ(RunProgram(update.ProgramPath()), "old");
}

TEST_F(ControllerUpdateRoot, SharedFolderTriesTheSecondGenerationPackageFirst)
{
    // Version 4.0 is below the second generation's limit of 4.1, so a package that exists but is
    // refused leads to the same fallback as one that is absent.
    MakePackage("helmgen2.cab", Package("4.0", "gen2"));   // refused on gen2: falls back
    MakePackage("helm.cab", Package("8.4.00", "gen1"));
    const std::string folder = m_dir.File("packages");
    for (HardwareMode mode : { HW_GEN1, HW_GEN2 }) {
        SCOPED_TRACE(mode);
        ControllerUpdate update(Root(), mode);
        std::string message;
        ASSERT_TRUE(update.UpdateFromFolder(folder, message)) << message;
        EXPECT_EQ(RunProgram(update.UpdateProgramPath()), "gen1");
    }
    MakePackage("helmgen2.cab", Package("8.4.00", "gen2"));
    ControllerUpdate gen2(Root(), HW_GEN2);
    std::string message;
    // The folder is accepted with or without a trailing slash.
    ASSERT_TRUE(gen2.UpdateFromFolder(folder + "/", message));
    EXPECT_EQ(cabinets::Read(gen2.UpdateProgramPath()), Program("gen2"));
    ControllerUpdate gen1(Root(), HW_GEN1);
    ASSERT_TRUE(gen1.UpdateFromFolder(folder, message));
    // Both objects share one root, so this also shows that unpacking replaces the second
    // generation program left in the update folder.
    EXPECT_EQ(cabinets::Read(gen1.UpdateProgramPath()), Program("gen1")) << "gen1 never takes the gen2 package";
}

namespace {

// tests/shell/https_serve.py on loopback with a test authority of its own (certs/ca.pem).
class HttpsServer {
public:
    explicit HttpsServer(const fs::path& dir) : m_dir(dir)
    {
        // The site folder has to exist before the server starts, because it is passed to the
        // script as the directory to serve.
        fs::create_directories(Root());
        const std::string script = (testpaths::SourceDir() / "tests/shell/https_serve.py").string();
        m_server.Start(
            [&](const std::string& port) {
                return std::vector<std::string>{ "/usr/bin/python3", script, port, "--directory", Root().string(),
                                                 "--certs", (m_dir / "certs").string() };
            },
            [&] { return fs::exists(m_dir / "certs" / "server.pem") && Connects(m_server.Port()); },
            (m_dir / "server.log").string(), 30000);   // it makes its keys first: slow on a busy machine
    }
    bool Running() const { return m_server.Running(); }
    fs::path Root() const { return m_dir / "site"; }
    std::string Ca() const { return (m_dir / "certs" / "ca.pem").string(); }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(m_server.Port()); }

private:
    // Tries a bare TCP connection without a TLS handshake, enough to see that the port is being
    // listened on. If socket() fails, connect() fails on the invalid descriptor and the result is
    // false.
    static bool Connects(int port)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }
    fs::path m_dir;
    LoopbackServer m_server;
};

}  // namespace

TEST_F(ControllerUpdateRoot, WebRouteInstallsOnlyAPackageMatchingItsDigestOverCheckedHttps)
{
    HttpsServer server(m_dir.Path() / "https");
    ASSERT_TRUE(server.Running());
    const fs::path site = server.Root() / "files/software/helmsoftware/helmupdate";
    fs::create_directories(site);
    const std::string package = MakePackage("web.cab", Package("8.4.00", "web"));
    fs::copy_file(package, site / "helm.cab");
    std::string digest;
    ASSERT_TRUE(FileDigest::Sha256Hex(package, digest));
    // SHA-256 is 32 bytes, hence 64 hexadecimal digits; the short digest case below cuts this to
    // 40.
    ASSERT_EQ(digest.size(), 64u);
    const std::string digestFile = (site / "helm.cab.sha256").string();
    const fs::path wrongCa = m_dir.Path() / "wrong-ca";
    fs::create_directories(wrongCa);
    {
        // The server stops at the end of this block, but its certs/ca.pem stays on disk for the
        // untrusted certificate case.
        HttpsServer other(wrongCa);   // only for its authority, which did not sign `server`
        ASSERT_TRUE(other.Running());
    }

    // A digest may be followed by a file name, end without a line break or be in upper case. In
    // the last case substr(5) cuts "https" off the address and "http" is put in front, so host and
    // port stay the same. An empty authority file leaves the system's authorities, which do not
    // know the test's own.
    const struct { const char* name; std::string digestText; std::string url; std::string ca; bool ok; } cases[] = {
        { "good digest",             digest + "  helm.cab\n", server.Url(), server.Ca(), true },
        { "upper-case digest",       [&] { std::string d = digest; for (char& c : d) c = static_cast<char>(toupper(c)); return d; }(),
                                                              server.Url(), server.Ca(), true },
        { "wrong digest",            std::string(64, '0') + "\n", server.Url(), server.Ca(), false },
        { "short digest",            digest.substr(0, 40),    server.Url(), server.Ca(), false },
        { "missing digest",          "",                      server.Url(), server.Ca(), false },
        { "untrusted certificate",   digest,                  server.Url(), (wrongCa / "certs/ca.pem").string(), false },
        { "system authorities only", digest,                  server.Url(), "", false },
        { "plain http",              digest,                  "http" + server.Url().substr(5), server.Ca(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(digestFile);
        // The missing case must have no digest file at all; writing its empty text would test an
        // empty file instead.
        if (std::string(c.name) != "missing digest")
            cabinets::Write(digestFile, c.digestText);
        // Removes what an earlier case unpacked. Otherwise a failing case would still find a
        // program that prints "web".
        fs::remove_all(Root() + "/Update");
        ControllerUpdate update(Root(), HW_GEN2);
        std::string message;
        EXPECT_EQ(update.UpdateFromWeb(c.url, c.ca, message), c.ok);
        EXPECT_EQ(message, c.ok ? "" : "Download from web failed");
        EXPECT_EQ(RunProgram(update.UpdateProgramPath()), c.ok ? "web" : "");
        // The download folder must be gone after failures as well as after success.
        EXPECT_FALSE(fs::exists(Root() + "/webCab"));
    }

    cabinets::Write(digestFile, digest + "\n");
    MemorySettings settings;
    ControllerUpdate update(Root(), HW_GEN2);
    std::string message;
    EXPECT_FALSE(update.UpdateFromWeb(settings, message)) << "no site set: not available";
    EXPECT_EQ(message, "Download from web failed");
    // With the address and authority file in the settings, this overload must behave like the good
    // digest case of the table.
    settings.WriteSettingString("HostSetup", "UpdateWebAddress", server.Url().c_str());
    settings.WriteSettingString("HostSetup", "UpdateCaFile", server.Ca().c_str());
    EXPECT_TRUE(update.UpdateFromWeb(settings, message)) << message;
}

TEST_F(ControllerUpdateRoot, DiskRouteFetchesFromTheFramesDisk)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim sim;
    ASSERT_TRUE(sim.Start({ "--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000" }));
    const std::string package = MakePackage("disk.cab", Package("8.4.00", "disk"));
    std::string hex;
    // The simulator takes the file as text in its command, so each byte becomes two digits, high
    // half first: 0x4d is sent as "4d".
    for (unsigned char b : cabinets::Read(package)) {
        static const char* digits = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    ASSERT_EQ(sim.Command("disk-put 0 Helm.cab " + hex).substr(0, 2), "OK");

    HvcomDisk disk(servicetest::Record(1, sim.Port(1, "disk")), servicetest::SIM_ADDRESS);
    fs::create_directories(m_dir.Path() / "data");
    int calls = 0;
    // Counts its calls through the user pointer. The incremented count is positive from the first
    // call on, so the callback returns true and the copy goes on.
    const HvcomDisk::Progress count = [](uint32_t, uint32_t, void* user) { return ++*static_cast<int*>(user) > 0; };
    std::string message;
    ControllerUpdate gen2(Root(), HW_GEN2);
    ASSERT_TRUE(gen2.UpdateFromDisk(disk, m_dir.File("data"), "Condor 1", count, &calls, message)) << message;
    EXPECT_EQ(RunProgram(gen2.UpdateProgramPath()), "disk") << "no gen2 package on the disk: the gen1 one is taken";
    EXPECT_GT(calls, 0);

    ASSERT_EQ(sim.Command("disk-clear").substr(0, 2), "OK");
    // Progress callback and user pointer may both be null. The message names the package tried
    // last and the frame name passed in.
    EXPECT_FALSE(gen2.UpdateFromDisk(disk, m_dir.File("data"), "Condor 1", nullptr, nullptr, message));
    EXPECT_EQ(message, "Could not copy 'Helm.cab' file\nfrom 'Condor 1'.");
}

}  // namespace ControllerUpdateTestLocal

/*
 * Builds host balls in prepared throw-away folders and checks what they decide, store, start and
 * draw. The tests write settings and store files before constructing the ball, because the mode
 * and folders are already settled when the first getter is asked. The external tools in these
 * tests are small scripts that leave their process id and arguments in files, which the tests then
 * wait for. Two fixtures cover the window side: one a desktop ball with fader strips, the other a
 * controller ball with a simulated fader board and a hand-moved clock. Both detach the root from
 * the headless window before they destroy the ball.
 */
#include "shell/HostBall.h"

#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/RegistryStore.h"
#include "platform/posix/TickClock.h"
#include "shell/AppMain.h"
#include "shell/FaderTask.h"
#include "shell/MemorySettings.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/SimProcess.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/platform/net/HttpTestServer.h"
#include "tests/support/SysLogCapture.h"
#include "platform/winapi.h"
#include "tests/shell/HostTestEnvironment.h"
#include "tests/support/WaitFor.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HostBallTestLocal {

namespace fs = std::filesystem;

namespace {

// The backslashes are doubled for C++ alone; in the store file the section name has single ones.
// Rows put it between brackets to form the section that holds "Calibration Program".
constexpr const char* TOUCH_KEY = "SYSTEM\\CurrentControlSet\\Services\\TBUPDDNT\\Parameters";

// Makes values of an exact length, so a limit can be tested on both sides: "/" plus 98 letters is
// 99 characters and fits, one letter more does not.
std::string Repeat(char c, size_t n)
{
    // The count comes first in this constructor. Swapped arguments would still compile, as char
    // and size_t convert to each other, and give a string of another length.
    return std::string(n, c);
}

}  // namespace

// ---- Hardware mode ----

TEST(HostBallHardwareMode, SettingThenRegistryProbes)
{
    // The rows follow the order of precedence: a known setting decides alone, then a usable
    // calibration path means the first generation, then gen2 equal to 1 means the second, and
    // otherwise it is a desktop. A calibration that is empty, too long or of the wrong type counts
    // as absent, so the search goes on to gen2. Of gen2 just the lowest byte matters: 0x101 ends
    // in 01 and is accepted, 0x02 is not.
    const struct {
        const char* name;
        const char* setting;
        // An owned string, because several rows are put together at run time; a plain pointer into
        // such a temporary would dangle once the table is built.
        std::string registry;   // contents of the store
        HardwareMode mode;
        // The path expected back. It is filled just where the calibration program decided the
        // mode: with HELM_SIMULATE set it stays empty although the store names a program.
        std::string calibration;
    } cases[] = {
        { "setting gen2", "HELM_GEN2", "", HW_GEN2, "" },
        { "setting gen1", "HELM_GEN1", "", HW_GEN1, "" },
        { "setting simulate", "HELM_SIMULATE", "", HW_SIMULATE, "" },
        { "setting wins over the store", "HELM_SIMULATE",
          std::string("[") + TOUCH_KEY + "]\nCalibration Program=sz:/opt/calibrate\n", HW_SIMULATE, "" },
        { "nothing anywhere", "", "", HW_DESKTOP, "" },
        { "lower case is not a mode", "helm_gen2", "", HW_DESKTOP, "" },
        { "unknown value", "HELM_GEN3", "", HW_DESKTOP, "" },
        { "calibration program", "", std::string("[") + TOUCH_KEY + "]\nCalibration Program=sz:/opt/calibrate\n",
          HW_GEN1, "/opt/calibrate" },
        { "calibration as multi-string", "",
          std::string("[") + TOUCH_KEY + "]\nCalibration Program=multi_sz:/opt/a|/opt/b\n", HW_GEN1, "/opt/a" },
        { "calibration of 99 characters fits", "",
          std::string("[") + TOUCH_KEY + "]\nCalibration Program=sz:/" + Repeat('x', 98) + "\n", HW_GEN1,
          "/" + Repeat('x', 98) },
        { "calibration of 100 characters does not", "",
          std::string("[") + TOUCH_KEY + "]\nCalibration Program=sz:/" + Repeat('x', 99) + "\n", HW_DESKTOP, "" },
        { "calibration as a number is no path", "",
          std::string("[") + TOUCH_KEY + "]\nCalibration Program=dword:00000001\n", HW_DESKTOP, "" },
        { "empty calibration, gen2 set", "",
          std::string("[") + TOUCH_KEY + "]\nCalibration Program=sz:\n[SOFTWARE\\Hv_Helm]\ngen2=dword:00000001\n",
          HW_GEN2, "" },
        { "gen2 lowest byte 1", "", "[SOFTWARE\\Hv_Helm]\ngen2=dword:00000101\n", HW_GEN2, "" },
        { "gen2 of 2", "", "[SOFTWARE\\Hv_Helm]\ngen2=dword:00000002\n", HW_DESKTOP, "" },
        { "gen2 as text", "", "[SOFTWARE\\Hv_Helm]\ngen2=sz:1\n", HW_DESKTOP, "" },
        { "gen2 malformed", "", "[SOFTWARE\\Hv_Helm]\ngen2=dword:1x\n", HW_DESKTOP, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so no key of the row before can decide the mode.
        testpaths::TempDir dir;
        HostTestEnvironment::WriteFile(dir.Path() / "Registry.ini", c.registry);
        RegistryStore store(dir.File("Registry.ini"));
        // Starts empty in each row, so a path left over from an earlier row cannot satisfy or
        // spoil the comparison below.
        std::string calibration;
        EXPECT_EQ(HostBall::DecideHardwareMode(c.setting, store, calibration), c.mode);
        EXPECT_EQ(calibration, c.calibration);
    }
}

// Simulation counts as a controller of the second generation here. On a controller, data,
// documents and settings share the root folder, and the home folder is left alone.
TEST(HostBallHardwareMode, ControllerUsesItsRootForEverything)
{
    HostTestEnvironment env;
    env.WriteControllerSettings("[HelmSetup]\r\nHelmHwMode=HELM_SIMULATE\r\n");
    // The level starts below 3, so the raise can be seen. The file must be there before the ball
    // is constructed, since no later call in this test asks for the raise.
    HostTestEnvironment::WriteFile(env.Root() / "Registry.ini",
                                   "[SYSTEM\\CurrentControlSet\\Control\\Lsa]\nlmcompatibilitylevel=dword:00000000\n");
    HostBall host({ "helm" });
    EXPECT_EQ(host.GetHardwareMode(), HW_SIMULATE);
    EXPECT_TRUE(host.IsController());
    EXPECT_TRUE(host.IsGen2Mode());
    EXPECT_EQ(host.GetDataFolder(), env.Root().string());
    EXPECT_EQ(host.GetDocumentsFolder(), env.Root().string());
    EXPECT_EQ(host.GetSettingsPath(), (env.Root() / "Helm.ini").string());
    EXPECT_FALSE(host.IsUpdateRun());
    // The second generation's network authentication is raised from 0 to 3 in the store.
    RegistryStore store((env.Root() / "Registry.ini").string());
    // Starts at 0, so a read that fails cannot pass for the expected 3.
    uint32_t level = 0;
    EXPECT_TRUE(store.ReadDword("SYSTEM\\CurrentControlSet\\Control\\Lsa", "lmcompatibilitylevel", level));
    EXPECT_EQ(level, 3u);
    // A controller must not create the desktop's data folder as a side effect.
    EXPECT_FALSE(fs::exists(env.Home() / ".local/share/Helm"));
}

// The program's own path, arguments[0], decides. The last row passes the very same update path as
// arguments[1], and that makes no update run.
TEST(HostBallHardwareMode, UpdateRunOnlyFromTheUpdateProgram)
{
    HostTestEnvironment env;
    env.WriteControllerSettings("[HelmSetup]\r\nHelmHwMode=HELM_GEN2\r\n");
    const std::string update = (env.Root() / "Update/helm").string();
    const struct { const char* name; std::vector<std::string> arguments; bool update; } cases[] = {
        { "update program", { update }, true },
        { "installed program", { (env.Root() / "Program/helm").string() }, false },
        { "update path as an argument", { "helm", update }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostBall host(c.arguments);
        EXPECT_EQ(host.IsUpdateRun(), c.update);
    }
}

// ---- Folders and instance ----

TEST(HostBallFolders, DesktopFoldersFollowTheXdgRules)
{
    // Data follows XDG_DATA_HOME, or .local/share when it is unset. Documents come from
    // user-dirs.dirs or ~/Documents, and fall back to the data folder when there is no such
    // folder. Paths are kept relative because each row gets a home of its own.
    const struct {
        const char* name;
        bool documents;           // ~/Documents exists
        const char* userDirs;     // ~/.config/user-dirs.dirs, null: none
        const char* dataHome;     // XDG_DATA_HOME relative to home, null: unset
        std::string data;         // relative to home
        std::string docs;         // relative to home; empty: the data folder
    } cases[] = {
        { "defaults", true, nullptr, nullptr, ".local/share/Helm", "Documents/Helm" },
        { "no documents folder", false, nullptr, nullptr, ".local/share/Helm", "" },
        { "user-dirs names another", false, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", nullptr, ".local/share/Helm",
          "Papers/Helm" },
        { "data home set", true, nullptr, "xdg/data", "xdg/data/Helm", "Documents/Helm" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostTestEnvironment env;
        // Made by request of the row: without this folder the documents go to the data folder,
        // which the second row relies on.
        if (c.documents)
            fs::create_directories(env.Home() / "Documents");
        // The folder named in the file is created as well, so the row tests a documents folder
        // that really exists.
        if (c.userDirs) {
            HostTestEnvironment::WriteFile(env.Home() / ".config/user-dirs.dirs", c.userDirs);
            fs::create_directories(env.Home() / "Papers");
        }
        if (c.dataHome)
            HostTestEnvironment::Set("XDG_DATA_HOME", (env.Home() / c.dataHome).string());
        // Constructed after the folders, the user-dirs file and the variable are in place; set
        // later, they would come too late for the paths checked below.
        HostBall host({ "helm" });
        EXPECT_EQ(host.GetHardwareMode(), HW_DESKTOP);
        EXPECT_EQ(host.GetDataFolder(), (env.Home() / c.data).string());
        // The data folder is there after construction alone, before a setting has been written.
        EXPECT_TRUE(fs::is_directory(host.GetDataFolder()));
        EXPECT_EQ(host.GetDocumentsFolder(), c.docs.empty() ? host.GetDataFolder() : (env.Home() / c.docs).string());
        EXPECT_EQ(host.GetSettingsPath(), (env.Home() / c.data / "Helm.ini").string());
    }
}

// The XDG rules demand an absolute path, so a relative one is treated as unset. Otherwise the data
// folder would depend on the directory Helm was started from.
TEST(HostBallFolders, RelativeDataHomeIsIgnored)
{
    HostTestEnvironment env;
    HostTestEnvironment::Set("XDG_DATA_HOME", "relative/data");
    HostBall host({ "helm" });
    EXPECT_EQ(host.GetDataFolder(), env.DataFolder().string());
}

// A name may have letters, digits, underscore and dash, 1 to 64 of them, and ends at a blank or
// tab. NONE means that no option was given, REFUSED that one was given with a bad name; both leave
// the name empty. The search starts after arguments[0]. The name becomes a folder, so dots and
// slashes must not get through. A bad character refuses the whole name: the accented one is not
// cut down to "caf".
TEST(HostBallFolders, InstanceNames)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        HostBall::InstanceArg result;
        // Null stands for the name of 64 letters, which is built at run time and so cannot be kept
        // through a plain pointer here.
        const char* instance;
    } cases[] = {
        { "none", { "helm" }, HostBall::InstanceArg::NONE, "" },
        { "slash form", { "helm", "/instance=studio" }, HostBall::InstanceArg::ACCEPTED, "studio" },
        { "dash form", { "helm", "--instance=Room_2-b" }, HostBall::InstanceArg::ACCEPTED, "Room_2-b" },
        { "ends at a blank", { "helm", "/instance=studio B more" }, HostBall::InstanceArg::ACCEPTED, "studio" },
        { "ends at a tab", { "helm", "--instance=a\tb" }, HostBall::InstanceArg::ACCEPTED, "a" },
        { "after other arguments", { "helm", "-x", "/instance=two" }, HostBall::InstanceArg::ACCEPTED, "two" },
        { "the program's own path is no option", { "/instance=x" }, HostBall::InstanceArg::NONE, "" },
        { "64 characters", { "helm", "/instance=" + Repeat('a', 64) }, HostBall::InstanceArg::ACCEPTED,
          nullptr },
        { "65 characters", { "helm", "/instance=" + Repeat('a', 65) }, HostBall::InstanceArg::REFUSED, "" },
        { "empty", { "helm", "/instance=" }, HostBall::InstanceArg::REFUSED, "" },
        { "parent folder", { "helm", "/instance=.." }, HostBall::InstanceArg::REFUSED, "" },
        { "path", { "helm", "--instance=a/b" }, HostBall::InstanceArg::REFUSED, "" },
        { "dot", { "helm", "--instance=a.b" }, HostBall::InstanceArg::REFUSED, "" },
        { "non-ASCII letter", { "helm", "--instance=caf\xC3\xA9" }, HostBall::InstanceArg::REFUSED, "" },
        { "shell text", { "helm", "--instance=$(id)" }, HostBall::InstanceArg::REFUSED, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty, so the rows without an accepted name also show that no part of a refused
        // one is handed back.
        std::string name;
        EXPECT_EQ(HostBall::FindInstanceName(c.arguments, name), c.result);
        // With a std::string on one side the conditional yields a std::string, so the comparison
        // is by content and not by pointer.
        EXPECT_EQ(name, c.instance ? c.instance : Repeat('a', 64));
    }
}

// An instance keeps its settings in a subfolder of the default data folder, so two instances do
// not overwrite each other's Helm.ini.
TEST(HostBallFolders, InstanceGetsItsOwnFolderAndSettings)
{
    HostTestEnvironment env;
    {
        // The argument holds a blank, so the name ends there: "studio B" gives the folder
        // "studio".
        HostBall host({ "helm", "/instance=studio B" });
        EXPECT_EQ(host.GetInstanceName(), "studio");
        // For an instance the data folder ends with a slash, while the default folder at the end
        // of this test has none. Code that appends a file name must cope with both, as
        // GetDataFilePath does two lines on.
        EXPECT_EQ(host.GetDataFolder(), (env.DataFolder() / "studio").string() + "/");
        EXPECT_EQ(host.GetSettingsPath(), (env.DataFolder() / "studio/Helm.ini").string());
        EXPECT_EQ(host.GetDataFilePath("x.evl"), (env.DataFolder() / "studio/x.evl").string());
        // The write creates the settings file; the two checks after this block then show in which
        // folder it landed.
        EXPECT_TRUE(host.WriteSettingString("HostSetup", "WindowSize", "SMALL"));
    }
    EXPECT_TRUE(fs::exists(env.DataFolder() / "studio/Helm.ini"));
    EXPECT_FALSE(fs::exists(env.DataFolder() / "Helm.ini"));
    // A refused name leaves the default folder.
    HostBall host({ "helm", "--instance=../up" });
    // The refused name is not kept either, so the ball looks like one started without an instance.
    EXPECT_EQ(host.GetInstanceName(), "");
    EXPECT_EQ(host.GetDataFolder(), env.DataFolder().string());
}

// A file where the instance's folder would go: nothing is made, and the default settings are not used.
TEST(HostBallFolders, AnInstanceWhoseFolderCannotBeMadeGetsNoSettings)
{
    HostTestEnvironment env;
    // A plain file already has the name, so a folder of that name cannot be created.
    HostTestEnvironment::WriteFile(env.DataFolder() / "studio", "in the way");
    {
        HostBall host({ "helm", "--instance=studio" });
        // The name stays although the folder could not be made. HasInstanceFolder is what tells
        // the two cases apart.
        EXPECT_EQ(host.GetInstanceName(), "studio");
        EXPECT_FALSE(host.HasInstanceFolder());
        // The empty path is what makes the write below fail. Falling back to the default path
        // would mix this instance's settings into those of the default one.
        EXPECT_EQ(host.GetSettingsPath(), "");
        EXPECT_FALSE(host.WriteSettingString("HostSetup", "WindowSize", "SMALL"));
    }
    EXPECT_FALSE(fs::exists(env.DataFolder() / "Helm.ini"));
    // The file in the way must survive: it may not be deleted or overwritten to make room for the
    // folder.
    EXPECT_EQ(HostTestEnvironment::ReadFile(env.DataFolder() / "studio"), "in the way");
    HostBall plain({ "helm" });
    // True also without an instance, so a false answer means just one thing: an instance was named
    // and its folder is unusable.
    EXPECT_TRUE(plain.HasInstanceFolder());
}

TEST(HostBallFolders, PathsJoinWithOneSlash)
{
    // An empty text stays empty, because a slash added to it would turn "no folder" into the root
    // folder. A text that ends with a slash gets no second one.
    const struct { const char* text; const char* joined; } appends[] = {
        { "", "" }, { "/", "/" }, { "a", "a/" }, { "a/", "a/" }, { "/x/y", "/x/y/" },
    };
    for (const auto& c : appends) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HostBall::AppendSlash(c.text), c.joined);
    }
    HostTestEnvironment env;
    // Needed for the last check: without ~/Documents the documents path would be the data folder.
    fs::create_directories(env.Home() / "Documents");
    HostBall host({ "helm" });
    const std::string data = env.DataFolder().string();
    EXPECT_EQ(host.GetDataFilePath("SysLog.txt"), data + "/SysLog.txt");
    EXPECT_EQ(host.GetDataSubFolderFilePath("Banks", "a.bnk"), data + "/Banks/a.bnk");
    // The subfolder may come with or without its slash; both spellings give the same path.
    EXPECT_EQ(host.GetDataSubFolderFilePath("Banks/", "a.bnk"), data + "/Banks/a.bnk");
    EXPECT_EQ(host.GetDocumentsFilePath("Gauge"), (env.Home() / "Documents/Helm/Gauge").string());
}

// Creating is repeatable and makes a single level: an existing folder counts as success, a missing
// parent as failure.
TEST(HostBallFolders, FoldersAndFiles)
{
    testpaths::TempDir dir;
    const std::string base = dir.Path().string();
    EXPECT_TRUE(HostBall::CreateSubFolder(base, "Banks"));
    EXPECT_TRUE(HostBall::CreateSubFolder(base + "/", "Banks"));   // already there
    // An empty name would address the base folder itself, which exists; it is refused instead of
    // being reported as created.
    EXPECT_FALSE(HostBall::CreateSubFolder(base, ""));
    EXPECT_FALSE(HostBall::CreateSubFolder(base + "/missing", "x"));
    HostTestEnvironment::WriteFile(dir.Path() / "file", "x");
    EXPECT_FALSE(HostBall::CreateFolder(base + "/file"));   // a file is no folder
    EXPECT_TRUE(HostBall::CreateFolder(base + "/New"));
    EXPECT_TRUE(HostBall::DeleteFile(base + "/file"));
    // The second delete fails, since a file that is no longer there is not reported as deleted.
    EXPECT_FALSE(HostBall::DeleteFile(base + "/file"));
    EXPECT_FALSE(HostBall::DeleteFile(base + "/New"));   // folders are not deleted
}

TEST(HostBallFolders, ListingsAreSortedAndShortened)
{
    HostTestEnvironment env;
    HostBall host({ "helm" });
    // The names test the filter from several sides: "B.EVL" matches despite its case, "evl" has no
    // dot and does not match, and "folder.evl" has the right ending but is a folder.
    const fs::path events = env.DataFolder() / "Events";
    for (const char* name : { "current.evl", "B.EVL", "a.evl", "notes.txt", "evl" })
        HostTestEnvironment::WriteFile(events / name, "x");
    fs::create_directories(events / "folder.evl");

    std::vector<FileListEntry> list;
    bool found = false;
    host.ListDataFiles("Events", ".evl", list, found);
    EXPECT_TRUE(found);
    // An assertion that ends the test, because the loop below indexes the three expected rows by
    // the size of the list.
    ASSERT_EQ(list.size(), 3u);
    // Sorted by character code, so the capital B (66) comes before the small a (97); an order that
    // ignores case would swap them.
    const char* expected[][2] = { { "B.EVL", "B" }, { "a.evl", "a" }, { "current.evl", "current" } };
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, expected[i][0]);
        EXPECT_EQ(list[i].text, expected[i][1]);
    }

    // Emptied first, so the counts below speak for the one call that follows.
    list.clear();
    // A search by pattern leaves the shown text equal to the file name; the search by extension
    // further down cuts the extension off.
    HostBall::ListFiles(events.string(), "*.txt", list, found);
    EXPECT_TRUE(found);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "notes.txt");
    EXPECT_EQ(list[0].text, "notes.txt");

    list.clear();
    HostBall::ListFilesWithExtension(events.string() + "/", ".txt", list, found);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "notes");

    list.clear();
    host.ListDataFiles("Missing", ".evl", list, found);
    // The flag separates a folder that does not exist from one without a matching file; the empty
    // list alone could not.
    EXPECT_FALSE(found);
    EXPECT_TRUE(list.empty());
}

// ---- Settings file ----

TEST(HostBallSettings, ReadsWithinBoundsAndDefaults)
{
    // The file is written before the ball exists. Its two long values sit on either side of the
    // length limit, 4094 and 4095 characters.
    HostTestEnvironment env;
    HostTestEnvironment::WriteFile(env.DataFolder() / "Helm.ini",
                                   "[HostSetup]\r\n"
                                   "WindowSize=MEDIUM\r\n"
                                   "Number=-42\r\n"
                                   "Words=abc\r\n"
                                   "Leading=12abc\r\n"
                                   "Big=70000\r\n"
                                   "Huge=99999999999\r\n"
                                   "Long=" + Repeat('x', 4095) + "\r\n"
                                   "Almost=" + Repeat('y', 4094) + "\r\n"
                                   "Empty=\r\n");
    HostBall host({ "helm" });
    // Three readers look at the same key, and they treat text that is no number differently: the
    // int reader answers its default, the short reader 0. The short reader's default appears just
    // where the key is missing.
    const struct {
        const char* key;
        const char* text;      // ReadSettingString with default "D"
        // Leading digits are enough, so "12abc" reads as 12. Too large a number keeps its low 32
        // bits: 99999999999 becomes 1215752191.
        int32_t number;        // ReadSettingInt with default 7
        // Keeps the low 16 bits, with their sign: 70000 - 65536 = 4464, and the low bits of
        // 99999999999 are 0xE7FF, which is -6145. "Long" gives 0 and not 9, because the key exists
        // even though its value is too long to return.
        int16_t shortNumber;   // ReadSettingShort with default 9
    } cases[] = {
        { "Missing", "D", 7, 9 },
        { "WindowSize", "MEDIUM", 7, 0 },
        { "Number", "-42", -42, -42 },
        { "Words", "abc", 7, 0 },
        { "Leading", "12abc", 12, 12 },
        { "Big", "70000", 70000, 4464 },
        { "Huge", "99999999999", static_cast<int32_t>(99999999999LL & 0xFFFFFFFF), static_cast<int16_t>(99999999999LL & 0xFFFF) },
        { "Long", "D", 7, 0 },
        { "Empty", "", 7, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(host.ReadSettingString("HostSetup", c.key, "D"), c.text);
        EXPECT_EQ(host.ReadSettingInt("HostSetup", c.key, 7), c.number);
        EXPECT_EQ(host.ReadSettingShort("HostSetup", c.key, 9), c.shortNumber);
    }
    // The longest value that comes back whole; one character more and the default is returned, not
    // a shortened text.
    EXPECT_EQ(host.ReadSettingString("HostSetup", "Almost", "D"), Repeat('y', 4094));
    // A null default is allowed and reads as an empty string.
    EXPECT_EQ(host.ReadSettingString("HostSetup", "Missing", nullptr), "");
    EXPECT_EQ(host.ReadSettingString("OtherSection", "WindowSize", "D"), "D");
    EXPECT_EQ(host.ReadSettingString("hostsetup", "windowsize", "D"), "MEDIUM");   // names in any case
}

TEST(HostBallSettings, WritesAtOnceThroughAReplacedFile)
{
    HostTestEnvironment env;
    HostBall host({ "helm" });
    const fs::path file = env.DataFolder() / "Helm.ini";
    // Constructing the ball creates the folder but no settings file; the first write does that.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(host.WriteSettingString("HostSetup", "WindowPos", "10,20"));
    EXPECT_TRUE(host.WriteSettingInt("HelmSetup", "AutoLogEngines", -5));
    EXPECT_TRUE(host.WriteSettingShort("HelmSetup", "DisplayBrightness", 127));
    // The whole file is compared, so the order is fixed as well: sections and keys stand in the
    // order of their first write, and lines end with CR LF.
    EXPECT_EQ(HostTestEnvironment::ReadFile(file),
              "[HostSetup]\r\nWindowPos=10,20\r\n[HelmSetup]\r\nAutoLogEngines=-5\r\nDisplayBrightness=127\r\n");

    // The inode number identifies the file behind the name. A rewrite in place would keep it,
    // while a temporary file renamed over the old one brings its own, so a reader finds the old or
    // the new content and no half-written one.
    struct stat before{};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    EXPECT_TRUE(host.WriteSettingString("HostSetup", "WindowPos", "30,40"));
    struct stat after{};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);   // a new file took the old one's name
    // The temporary name must be free again, or it would stay beside the settings after a
    // successful write.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // Line breaks in a value cannot add keys; a null text deletes the key.
    EXPECT_TRUE(host.WriteSettingString("HostSetup", "WindowSize", "SMALL\r\nAlwaysOnTop=ON"));
    // Had the line break gone into the file, this key would now read "ON".
    EXPECT_EQ(host.ReadSettingString("HostSetup", "AlwaysOnTop", "OFF"), "OFF");
    EXPECT_TRUE(host.WriteSettingString("HostSetup", "WindowSize", nullptr));
    EXPECT_EQ(host.ReadSettingString("HostSetup", "WindowSize", "none"), "none");
    EXPECT_TRUE(host.FlushSettings());

    // Another program's change is read back; the reset deletes the file.
    HostTestEnvironment::WriteFile(file, "[HostSetup]\nWindowSize=MEDIUM\n");
    // The file was changed behind the ball's back, so this answer must come from the file and not
    // from values remembered at the last write.
    EXPECT_EQ(host.ReadSettingString("HostSetup", "WindowSize", ""), "MEDIUM");
    EXPECT_TRUE(host.ResetSettings());
    EXPECT_FALSE(fs::exists(file));
    // After the reset the old value must be gone from memory as well as from the disk.
    EXPECT_EQ(host.ReadSettingString("HostSetup", "WindowSize", "gone"), "gone");
}

TEST(HostBallSettings, FailedWriteSaysSoAndKeepsTheFile)
{
    HostTestEnvironment env;
    HostBall host({ "helm" });
    ASSERT_TRUE(host.WriteSettingString("HostSetup", "WindowSize", "SMALL"));
    const fs::path file = env.DataFolder() / "Helm.ini";
    // Taken after the successful write, so the comparison below covers the whole file and not just
    // the one key.
    const std::string before = HostTestEnvironment::ReadFile(file);
    // A folder in the way of the temporary file.
    fs::create_directories(file.string() + ".tmp");
    // The temporary file cannot be opened while a folder has its name, so the write fails before
    // the real file is touched.
    EXPECT_FALSE(host.WriteSettingString("HostSetup", "WindowSize", "MEDIUM"));
    EXPECT_EQ(HostTestEnvironment::ReadFile(file), before);
    // The failed value must not linger in memory either: what is read stays equal to what is on
    // disk.
    EXPECT_EQ(host.ReadSettingString("HostSetup", "WindowSize", ""), "SMALL");
}

// The numbers go from 1 to 24. A missing, empty or relative entry gives the default path, and a
// key for COM25 is ignored, so that number has no path at all.
TEST(HostBallSettings, SerialPortPathsAreAbsoluteOrTheDefault)
{
    // Set up before the paths are read, as the last check wants the exact log text.
    SysLogCapture log;
    MemorySettings settings;
    PortPathSource paths;
    paths.SetComPortPath(6, "/dev/earlier");   // read again, a number without a key has its default back
    settings.WriteSettingString("SerialPorts", "COM1", "/dev/pts/7");
    // An empty entry is a normal way to ask for the default, so unlike the relative path for COM5
    // it brings no warning.
    settings.WriteSettingString("SerialPorts", "COM3", "");
    settings.WriteSettingString("SerialPorts", "COM5", "pts/7");
    settings.WriteSettingString("SerialPorts", "COM24", "/tmp/x/ttyA");
    settings.WriteSettingString("SerialPorts", "COM25", "/dev/pts/9");
    HostBall::ReadPortPaths(settings, paths);

    const struct { int com; std::string path; } cases[] = {
        {1, "/dev/pts/7"},
        {2, PortPathSource::DefaultComPortPath(2)},
        {3, PortPathSource::DefaultComPortPath(3)},
        {5, PortPathSource::DefaultComPortPath(5)},
        {6, PortPathSource::DefaultComPortPath(6)},
        {24, "/tmp/x/ttyA"},
        {25, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.com);
        EXPECT_EQ(paths.GetComPortPath(c.com), c.path);
    }
    // The whole log is this one line, which also shows that the empty COM3 and the surplus COM25
    // are passed over silently.
    EXPECT_EQ(log.All(), "WARNING: HostBall::ReadPortPaths(): COM5 is not an absolute path; not used\n");
}

// A download needs an address in the settings, and a failed one must leave the earlier list in
// place.
TEST(HostBallDownload, VersionListFromTheConfiguredAddress)
{
    HostTestEnvironment env;
    HttpTestServer server;
    ASSERT_TRUE(server.Running());
    // The stream is a temporary: it is closed at the end of the statement, so the server has the
    // complete file before the first request.
    std::ofstream(server.Root() / "versions.txt") << "Heron 2.4.1\r\n";
    HostBall host({ "helm" });
    const fs::path target = env.DataFolder() / "VersionInfo.txt";
    EXPECT_FALSE(host.DownloadVersionInfo());   // no address set: not available
    EXPECT_FALSE(fs::exists(target));
    ASSERT_TRUE(host.WriteSettingString("HostSetup", "VersionInfoURL", server.Url("versions.txt").c_str()));
    EXPECT_TRUE(host.DownloadVersionInfo());
    EXPECT_EQ(HostTestEnvironment::ReadFile(target), "Heron 2.4.1\r\n");
    ASSERT_TRUE(host.WriteSettingString("HostSetup", "VersionInfoURL", server.Url("gone.txt").c_str()));
    EXPECT_FALSE(host.DownloadVersionInfo());
    // The server has no "gone.txt". The list fetched before must still be there, not emptied or
    // replaced by an error page.
    EXPECT_EQ(HostTestEnvironment::ReadFile(target), "Heron 2.4.1\r\n");
}

// ---- Controller tools ----

namespace {

// A tool that writes its process id and its arguments, then waits to be ended.
fs::path WriteTool(const fs::path& folder)
{
    // The script appends its process id to "pids", so each start adds a line, but overwrites
    // "args", which holds the last start alone. The exec keeps the recorded id for the sleep:
    // without it, ending that id would end the shell and leave the sleep running. The id is
    // written before the arguments, so a test that has seen the id must still wait for the
    // arguments.
    const fs::path tool = folder / "tool.sh";
    HostTestEnvironment::WriteFile(tool, "#!/bin/sh\necho $$ >> \"" + (folder / "pids").string() + "\"\necho \"$@\" > \"" +
                                             (folder / "args").string() + "\"\nexec sleep 30\n");
    // A freshly written file is not executable; without this the script could not be started
    // directly.
    fs::permissions(tool, fs::perms::owner_all);
    return tool;
}

// Answers the ids in the order of the starts, so element 0 is the first tool that ran. Tests wait
// for the size to grow, as a started script needs a moment before it writes its line.
std::vector<pid_t> Pids(const fs::path& folder)
{
    std::vector<pid_t> pids;
    std::istringstream in(HostTestEnvironment::ReadFile(folder / "pids"));
    for (pid_t pid; in >> pid;)
        pids.push_back(pid);
    return pids;
}

// The processes this test process started and has not reaped yet (ended ones included).
std::vector<pid_t> Children()
{
    std::vector<pid_t> children;
    std::error_code error;
    // Uses the forms that report through the error code: entries come and go while the folder is
    // read, and a throw would end the test for a process it does not care about.
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Folders of processes have names made of digits; the rest of /proc is skipped, and the
        // std::stol below relies on that.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end while it is looked at: its file then reads empty.
        char buffer[512] = {};
        if (FILE* f = std::fopen((it->path() / "stat").c_str(), "r")) {
            if (!std::fgets(buffer, sizeof buffer, f))
                buffer[0] = 0;
            std::fclose(f);
        }
        const std::string stat = buffer;
        // The program name stands in brackets and may itself hold blanks and brackets, so the
        // fields are counted from the last one. In "412 (a) b) S 17" the text after it is " S 17":
        // state S, parent 17.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        // The parent decides, not the state, so ended children that still wait to be reaped are
        // included.
        if (rest >> state >> parent && parent == getpid())
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    // Sorted, so two snapshots compare equal whatever order the folder was read in.
    std::sort(children.begin(), children.end());
    return children;
}

bool Alive(pid_t pid)
{
    // An ended child that is not reaped yet is a zombie: look at its state.
    const std::string stat = HostTestEnvironment::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // An ended and reaped process has no stat file, so no bracket is found and the answer is
    // false.
    const size_t close = stat.rfind(')');
    // The state follows the bracket and one blank. In "412 (sleep) S 17" the bracket is at 10 and
    // the S at 12.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

// At most one touch tool runs at a time: each start first ends the one before, and the calibration
// is a start of the same tool with another argument.
TEST(HostBallTools, TouchToolRunsOnceAndStops)
{
    HostTestEnvironment env;
    const fs::path tool = WriteTool(env.Root());
    env.WriteControllerSettings(
                                   "[HelmSetup]\nHelmHwMode=HELM_GEN2\n[ControllerTools]\nTouchTool=" + tool.string() +
                                       "\nTouchModel=PANEL7\n");
    HostBall host({ "helm" });
    host.StartTouchTool();
    // The script writes its id some time after the start, so the test waits before it starts the
    // next one; otherwise the first could be ended before it left a trace.
    ASSERT_TRUE(WaitFor([&] { return Pids(env.Root()).size() == 1; }));
    host.StartTouchTool();
    ASSERT_TRUE(WaitFor([&] { return Pids(env.Root()).size() == 2; }));
    const std::vector<pid_t> pids = Pids(env.Root());
    // Checked without waiting: by the time the second tool has reported, the first must already be
    // ended.
    EXPECT_FALSE(Alive(pids[0]));
    EXPECT_TRUE(Alive(pids[1]));
    // Waits once more, because the script writes its arguments after its id. The last word is
    // TouchModel from the settings.
    EXPECT_TRUE(WaitFor([&] { return HostTestEnvironment::ReadFile(env.Root() / "args") == "com2 9600 swapxyon PANEL7\n"; }));

    // The calibration replaces the tool, with one argument more.
    host.StartTouchCalibration();
    ASSERT_TRUE(WaitFor([&] { return Pids(env.Root()).size() == 3; }));
    EXPECT_FALSE(Alive(pids[1]));
    EXPECT_TRUE(WaitFor([&] {
        return HostTestEnvironment::ReadFile(env.Root() / "args") == "com2 9600 swapxyon PANEL7 CALIBRATE\n";
    }));
    host.StopTouchTool();
    // No wait here either, so StopTouchTool must not return before the tool has ended.
    EXPECT_FALSE(Alive(Pids(env.Root())[2]));
}

// The shell runs on by itself; once it ends it is reaped, not left a zombie until Helm exits.
TEST(HostBallTools, AShellThatEndsLeavesNoZombie)
{
    HostTestEnvironment env;
    const fs::path shell = env.Root() / "shell.sh";
    // Unlike the touch tool's script, this one ends by itself after 0.2 seconds, without a stop
    // from the ball.
    HostTestEnvironment::WriteFile(shell, "#!/bin/sh\necho $$ >> \"" + (env.Root() / "pids").string() + "\"\nsleep 0.2\n");
    fs::permissions(shell, fs::perms::owner_all);
    env.WriteControllerSettings("[HelmSetup]\nHelmHwMode=HELM_GEN1\n[ControllerTools]\nShellProgram=" + shell.string() + "\n");
    HostBall host({ "helm" });
    ASSERT_TRUE(host.StartShell());
    ASSERT_TRUE(WaitFor([&] { return Pids(env.Root()).size() == 1; }));
    // A zombie keeps its entry in /proc until its parent collects it, so the entry disappears just
    // when the shell has been reaped. The ball is still alive at that point, so its destructor
    // cannot be what does it.
    const fs::path entry = "/proc/" + std::to_string(Pids(env.Root())[0]);
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(entry); }, 5000)) << entry << " stays a zombie";
}

// The rows cover different reasons to start nothing: not a controller, no tool named, a path that
// is not absolute, and a reboot asked for in simulation.
TEST(HostBallTools, NothingRunsWhereNothingIsConfiguredOrAllowed)
{
    HostTestEnvironment env;
    const fs::path tool = WriteTool(env.Root());
    // The first row names valid tools but sets no hardware mode, so it shows that the desktop
    // refuses them for its mode and not for their paths.
    const struct { const char* name; std::string settings; } cases[] = {
        { "desktop ignores the tools", "[ControllerTools]\nTouchTool=" + tool.string() + "\nShellProgram=" +
                                           tool.string() + "\nRebootCommand=" + tool.string() + "\n" },
        { "controller without tools", "[HelmSetup]\nHelmHwMode=HELM_GEN2\n" },
        { "relative paths are not used", "[HelmSetup]\nHelmHwMode=HELM_GEN2\n[ControllerTools]\nTouchTool=tool.sh\n"
                                         "ShellProgram=tool.sh\nNetworkResetTool=tool.sh\nRebootCommand=tool.sh\n" },
        { "simulation cannot reboot", "[HelmSetup]\nHelmHwMode=HELM_SIMULATE\n[ControllerTools]\nRebootCommand=" +
                                          tool.string() + "\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.WriteControllerSettings(c.settings);
        HostBall host({ "helm" });
        // Taken after the ball is constructed, so that the comparison covers just the five calls
        // below.
        const std::vector<pid_t> before = Children();
        host.StartTouchTool();
        host.StartTouchCalibration();
        EXPECT_FALSE(host.StartShell());
        // -1 means that the tool did not run; an exit code, as in the next test, is 0 or more.
        EXPECT_EQ(host.RunNetworkResetTool(), -1);
        EXPECT_FALSE(host.RebootSystem());
        // A tool is started before the call returns: a child of this process from then on.
        EXPECT_EQ(Children(), before);
        // A weaker check than the one before, since a script could still be about to write its id;
        // it would catch one that had already run.
        EXPECT_TRUE(Pids(env.Root()).empty());
    }
}

// The controller stores which program the system starts with. On a desktop the same calls must
// fail and leave no store file behind.
TEST(HostBallTools, RegistryValuesOnlyOnTheController)
{
    HostTestEnvironment env;
    env.WriteControllerSettings(
                                   "[HelmSetup]\nHelmHwMode=HELM_GEN1\n[ControllerTools]\nShellProgram=/usr/bin/xterm\n"
                                   "NetworkResetTool=/bin/false\n");
    const std::string winlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    {
        HostBall host({ "helm" });
        RegistryStore store((env.Root() / "Registry.ini").string());
        std::string shell;
        EXPECT_TRUE(host.SetStartupShellHelm());
        // Read back through a store object of the test's own, so the value must have reached the
        // file.
        ASSERT_TRUE(store.ReadString(winlogon, "Shell", 4096, shell));
        EXPECT_EQ(shell, (env.Root() / "Program/helm").string());
        EXPECT_TRUE(host.SetStartupShellExplorer());
        ASSERT_TRUE(store.ReadString(winlogon, "Shell", 4096, shell));
        // The name of the call aside, the value is the ShellProgram of the settings.
        EXPECT_EQ(shell, "/usr/bin/xterm");
        EXPECT_TRUE(host.SetStartupShellUpdate());
        ASSERT_TRUE(store.ReadString(winlogon, "Shell", 4096, shell));
        EXPECT_EQ(shell, (env.Root() / "Update/helm").string());
        // The call waits for the tool and hands on its exit code.
        EXPECT_EQ(host.RunNetworkResetTool(), 1);   // /bin/false answers 1
        EXPECT_EQ(host.EnsureLmCompatibility(), 0u);   // first generation: not its business
    }
    // Without Helm.ini the next ball finds no controller mode and is a desktop. The store is
    // removed too, so its absence at the end proves that the desktop wrote nothing.
    fs::remove(env.Root() / "Helm.ini");
    fs::remove(env.Root() / "Registry.ini");
    HostBall desktop({ "helm" });
    EXPECT_FALSE(desktop.SetStartupShellHelm());
    EXPECT_FALSE(desktop.SetStartupShellUpdate());
    EXPECT_FALSE(fs::exists(env.Root() / "Registry.ini"));
}

// ---- Desktop frame, caption band and the fader exchange ----

namespace {

// A desktop host ball laid out in a headless window, with the theme and a plain root page.
class HostBallFrame : public ::testing::Test {
protected:
    // The order matters: the theme must be current before the ball is laid out, and the page must
    // exist before the strips are made. The ball is attached to the window last, when its children
    // are complete. Window sizes decide whether there are six strips, one or none.
    void Build(int32_t width, int32_t height)
    {
        m_host = std::make_unique<UiHostHeadless>(width, height);
        m_theme.ApplyColorScheme();
        UiTheme::SetCurrent(&m_theme);
        m_ball = std::make_unique<HostBall>(std::vector<std::string>{ "helm" });
        m_ball->Layout(width, height);
        // The page is a member of the fixture, so the ball must not delete it along with its own
        // children.
        m_page.SetOwned(false);
        int32_t x = 0, y = 0;
        // Asks where the page of 640 by 480 belongs in a window of this size; a frame around it
        // moves it away from the corner.
        HelmBallOrigin(width, height, x, y);
        m_page.Create(HostBall::ID_HELM, x, y, 640, 480, 0, true, m_ball.get());
        m_ball->InitFaderStrips();
        m_host->AttachRoot(m_ball.get());
        m_ball->AttachWindow(m_host.get(), m_host->Window());
    }
    // Undoes Build in reverse: the window lets go of the ball, the ball goes while the theme is
    // still current, then the theme and the window. Some tests call it themselves between rows and
    // the framework calls it again afterwards, so it must do no harm when nothing is built.
    void TearDown() override
    {
        if (m_host)
            m_host->DetachRoot();
        m_ball.reset();
        UiTheme::SetCurrent(nullptr);
        m_host.reset();
    }

    // Finds the child of the host ball with that id.
    UiBall* Child(int32_t id)
    {
        for (size_t i = 0; i < m_ball->GetChildCount(); ++i)
            if (m_ball->GetChild(i)->GetId() == id)
                return m_ball->GetChild(i);
        return nullptr;
    }
    // The cast is unchecked and the result is null when the layout has no strip k, so callers must
    // keep k below the strip count.
    SliderBall* Strip(int32_t k) { return static_cast<SliderBall*>(Child(HostBall::ID_FADER_FIRST + k)); }
    // The middle of strip k's track.
    void PointOf(int32_t k, int32_t& x, int32_t& y)
    {
        const UiRect r = Strip(k)->GetRect();
        x = r.left + 25;
        y = r.top + r.Height() / 2;
    }
    // Press, Drag and Release send the same messages as a real mouse. The button flag is set while
    // the button is held and is 0 in the release.
    void Press(int32_t x, int32_t y) { m_host->Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y)); }
    void Drag(int32_t x, int32_t y) { m_host->Send(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x, y)); }
    void Release(int32_t x, int32_t y) { m_host->Send(WM_LBUTTONUP, 0, MakeLParam(x, y)); }

    HostTestEnvironment m_env;
    std::unique_ptr<UiHostHeadless> m_host;
    UiTheme m_theme;
    std::unique_ptr<HostBall> m_ball;
    UiBall m_page;
};

}  // namespace

// The size picks the layout: extra height gives six strips, extra width one strip with a fader
// selection, and a window as large as the page has no caption band at all.
TEST_F(HostBallFrame, LayoutsOfTheThreeSizes)
{
    const struct {
        int32_t width, height;
        int32_t strips;
        // A slot from 0 to 5 when one strip serves all six faders, and -1 in the other layouts,
        // where there is nothing to select.
        int32_t selected;
        UiRect caption;
    } cases[] = {
        { 660, 730, 6, -1, UiRect(4, 4, 656, 22) },
        { 720, 516, 1, 5, UiRect(4, 4, 716, 22) },
        { 660, 516, 0, -1, UiRect(4, 4, 656, 22) },
        { 640, 480, 0, -1, UiRect() },
    };
    for (const auto& c : cases) {
        // Both sizes in one number: 660 by 730 is traced as 6600730.
        SCOPED_TRACE(c.width * 10000 + c.height);
        // Takes down the row before; in the first row there is nothing yet, and the call does
        // nothing to the ball or window.
        TearDown();
        Build(c.width, c.height);
        EXPECT_EQ(m_ball->GetFaderStripCount(), c.strips);
        EXPECT_EQ(m_ball->GetSelectedFaderSlot(), c.selected);
        EXPECT_EQ(m_ball->GetCaptionRect(), c.caption);
        // The close button exists exactly where there is a caption band to hold it.
        EXPECT_EQ(Child(HostBall::ID_CLOSE) != nullptr, !c.caption.IsEmpty());
        EXPECT_EQ(Child(HostBall::ID_TRIM) != nullptr, c.strips == 1);
        // The strips have consecutive ids from ID_FADER_FIRST, so those below the count must exist
        // and the rest must not.
        for (int32_t k = 0; k < 6; ++k)
            EXPECT_EQ(Child(HostBall::ID_FADER_FIRST + k) != nullptr, k < c.strips);
        if (c.strips == 6) {
            // Strip i at 38 + 107 i, below the root page, 50 wide (the slider ball is 10 larger).
            EXPECT_EQ(Strip(2)->GetRect(), UiRect(38 + 214 - 4, 506 + 15 - 4, 38 + 214 + 56, 730 - 15 + 6));
        }
        if (c.strips == 1) {
            // In numbers: top 77 and bottom 457, beside the page, which spans 26 to 506 in height.
            EXPECT_EQ(Strip(0)->GetRect(), UiRect(656, 26 + 55 - 4, 716, 26 + 480 - 55 + 6));
        }
    }
}

// A report has one bit per fader, so strip 2 is 1 << 2 = 0x04. Reading it clears the news: touched
// is the present state and stays set while the finger is down, while touchChanged and moved cover
// the time since the last read.
TEST_F(HostBallFrame, DraggingAStripReportsMovesAndTouches)
{
    Build(660, 730);
    FaderState state;
    // Before the first touch there is nothing to report, and the call says so by answering false.
    EXPECT_FALSE(m_ball->ReadFaderState(state));
    int32_t x, y;
    PointOf(2, x, y);
    Press(x, y);
    ASSERT_TRUE(m_ball->ReadFaderState(state));
    EXPECT_EQ(state.touched, 0x04);
    EXPECT_EQ(state.touchChanged, 0x04);
    // The knob starts at the bottom and the press hits the middle of the track, so the touch alone
    // already moves the fader.
    EXPECT_EQ(state.moved, 0x04);
    EXPECT_EQ(state.position[2], Strip(2)->Value());
    EXPECT_TRUE(m_ball->IsFaderTouched(2));
    EXPECT_FALSE(m_ball->IsFaderTouched(1));
    EXPECT_FALSE(m_ball->ReadFaderState(state));   // nothing new

    Drag(x, y - 40);
    ASSERT_TRUE(m_ball->ReadFaderState(state));
    EXPECT_EQ(state.touchChanged, 0);
    EXPECT_EQ(state.moved, 0x04);
    EXPECT_EQ(state.touched, 0x04);
    // 112 is half of 224, the highest position these tests send; the first press was at the middle
    // of the track.
    EXPECT_GT(state.position[2], 112);   // up is higher

    Release(x, y - 40);
    ASSERT_TRUE(m_ball->ReadFaderState(state));
    EXPECT_EQ(state.touched, 0);
    EXPECT_EQ(state.touchChanged, 0x04);
    // The release happens at the point of the last drag, so it reports the touch change alone.
    EXPECT_EQ(state.moved, 0);
    EXPECT_FALSE(m_ball->IsFaderTouched(2));
    // Slots outside 0 to 5 are answered with false and must not be used as an index.
    for (int32_t bad : { -1, 6, 100 })
        EXPECT_FALSE(m_ball->IsFaderTouched(bad));
}

// Commands may come from another thread, so they are stored and merged per fader and reach the
// strips in Tick, on the UI side.
TEST_F(HostBallFrame, MoveCommandsReachTheStripsAtTheTick)
{
    Build(660, 730);
    FaderFrame first;
    // Bits 0 and 3: 1 + 8 = 9.
    first.mask = 0x09;   // faders 1 and 4
    first.position[0] = 200;
    first.position[3] = 17;
    first.position[1] = 99;   // not in the mask
    m_ball->SetFaderPositions(first);
    FaderFrame second;
    // The second command names fader 4 alone. It must not drop the waiting 200 for fader 1, so the
    // two are merged and do not replace each other.
    second.mask = 0x08;
    second.position[3] = 150;   // a later command for the same fader wins
    m_ball->SetFaderPositions(second);
    // Still the old value, since storing a command does not touch the strip.
    EXPECT_EQ(Strip(0)->Value(), 0);
    m_ball->Tick(0, 0);
    EXPECT_EQ(Strip(0)->Value(), 200);
    EXPECT_EQ(Strip(3)->Value(), 150);
    EXPECT_EQ(Strip(1)->Value(), 0);
    FaderState state;
    EXPECT_FALSE(m_ball->ReadFaderState(state));   // the application's own moves are no news
    // The positions follow, so a touch without a move reports no move.
    int32_t x, y;
    PointOf(0, x, y);
    const UiRect r = Strip(0)->GetRect();
    // Aims at the knob where it now stands, not at the track, because a press on the track would
    // make the knob jump.
    const int32_t knobY = r.top + Strip(0)->KnobOffset() + 23;
    Press(x, knobY);
    ASSERT_TRUE(m_ball->ReadFaderState(state));
    EXPECT_EQ(state.position[0], Strip(0)->Value());
    // The report carries the positions of untouched faders too, here the one set by the second
    // command.
    EXPECT_EQ(state.position[3], 150);
}

// With one strip for six faders, the positions of the faders not shown must be remembered, and the
// strip's input must be credited to the selected one.
TEST_F(HostBallFrame, OneStripFollowsTheSelectedFader)
{
    Build(720, 516);
    ASSERT_EQ(m_ball->GetSelectedFaderSlot(), 5);
    FaderFrame frame;
    frame.mask = 0x02;   // fader 2 only
    // Not visible now, but it comes back further down when fader 2 is selected.
    frame.position[1] = 80;
    m_ball->SetFaderPositions(frame);
    m_ball->Tick(0, 0);
    // The command was for slot 1 while slot 5 is shown, so the strip must not follow it.
    EXPECT_EQ(Strip(0)->Value(), 0);
    // Slot 5 is bit 1 << 5 = 0x20.
    frame.mask = 0x20;   // fader 6
    frame.position[5] = 190;
    m_ball->SetFaderPositions(frame);
    m_ball->Tick(0, 0);
    EXPECT_EQ(Strip(0)->Value(), 190);

    // Dragging the one strip reports fader 6.
    int32_t x, y;
    PointOf(0, x, y);
    Press(x, y);
    FaderState state;
    ASSERT_TRUE(m_ball->ReadFaderState(state));
    EXPECT_EQ(state.touched, 0x20);
    Release(x, y);
    // Reads the release as well, so the next report starts from nothing and holds just the gesture
    // below.
    ASSERT_TRUE(m_ball->ReadFaderState(state));

    // Selecting fader 2: its number, its position, pending moves dropped (the touch changes stay).
    Press(x, y - 30);
    Release(x, y - 30);
    m_ball->SelectFaderSlot(1, nullptr);
    EXPECT_EQ(m_ball->GetSelectedFaderSlot(), 1);
    // The position sent for fader 2 before it was selected.
    EXPECT_EQ(Strip(0)->Value(), 80);
    ASSERT_TRUE(m_ball->ReadFaderState(state));
    // The move was made for fader 6 and the strip now belongs to another, so it is dropped. The
    // touch changes must stay, or the release of fader 6 would get lost.
    EXPECT_EQ(state.moved, 0);
    EXPECT_EQ(state.touchChanged, 0x20);
    // The label has no id the test could ask for, so it is found by exclusion: a static text that
    // is not the word "Fader".
    StaticBall* number = nullptr;
    for (size_t i = 0; i < m_ball->GetChildCount(); ++i)
        if (auto* s = dynamic_cast<StaticBall*>(m_ball->GetChild(i)); s && s->Text() != "Fader")
            number = s;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Text(), "2");
    // A slot out of range is ignored and leaves the selection as it was.
    for (int32_t bad : { -1, 6 }) {
        m_ball->SelectFaderSlot(bad, nullptr);
        EXPECT_EQ(m_ball->GetSelectedFaderSlot(), 1);
    }
}

TEST_F(HostBallFrame, OnlyTheHostsOwnStripsAreFaders)
{
    Build(660, 730);
    // A ball of the root page that happens to carry a strip's id.
    SliderBall impostor;
    // It has the id of the first strip and sends the notification of a real one, but its parent is
    // the page. The id alone must therefore not be enough to count as a fader.
    impostor.Create(HostBall::ID_FADER_FIRST, 10, 10, 50, 200, 1, &m_page);
    impostor.SetValue(50);
    impostor.SendNotify(NOTIFY_ACTIVATED, 0);
    FaderState state;
    EXPECT_FALSE(m_ball->ReadFaderState(state));
    // The slider is a local object and ends before the page does, so it is taken out first;
    // otherwise the page would keep a pointer to it.
    m_page.RemoveChild(&impostor);
}

TEST_F(HostBallFrame, CaptionBandDragsMinimisesAndCloses)
{
    Build(660, 516);
    // The band spans y from 4 to 22, so 12 hits it. The window's drag counter shows whether the
    // press was passed on as a window move.
    Press(200, 12);   // on the band
    EXPECT_EQ(m_host->DragCount(), 1);
    Release(200, 12);
    Press(200, 200);  // on the root page
    Press(2, 300);    // on the frame beside it
    // Still 1: neither the page nor the frame beside it moves the window.
    EXPECT_EQ(m_host->DragCount(), 1);

    UiBall* minimise = Child(HostBall::ID_MINIMIZE);
    UiBall* close = Child(HostBall::ID_CLOSE);
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(close, nullptr);
    const UiRect m = minimise->GetRect();
    Press(m.left + m.Width() / 2, m.top + m.Height() / 2);
    EXPECT_EQ(m_host->DragCount(), 1);   // the button takes the press, not the band
    Release(m.left + m.Width() / 2, m.top + m.Height() / 2);
    EXPECT_EQ(m_host->MinimizeCount(), 1);

    const UiRect c = close->GetRect();
    Press(c.left + c.Width() / 2, c.top + c.Height() / 2);
    Release(c.left + c.Width() / 2, c.top + c.Height() / 2);
    UiMessage message;
    // Starts at -1, so the 0 below must come from the quit message.
    int32_t exitCode = -1;
    // False from the pump means that the program is to end; a normal message would give true.
    EXPECT_FALSE(m_host->PumpMessage(message, exitCode));   // the quit message
    EXPECT_EQ(exitCode, 0);
}

TEST_F(HostBallFrame, WakeUpReachesTheHostFromAnyThread)
{
    Build(660, 516);
    std::thread other([this] { m_ball->WakeMainWindow(); });
    // Joined before pumping, so the wake-up is already in the queue and the result does not depend
    // on timing.
    other.join();
    UiMessage message;
    int32_t exitCode = 0;
    EXPECT_TRUE(m_host->PumpMessage(message, exitCode));
    EXPECT_EQ(message.message, WM_APP);
    // After this the ball has no window to wake. The call must then be harmless, as a task may
    // still make it while the program closes.
    m_ball->DetachWindow();
    m_ball->WakeMainWindow();   // no window: nothing
    // Gives the pump something to return. Without a timer and without a wake-up it would wait for
    // a message that does not come.
    m_host->SetTimerPeriod(1);
    EXPECT_TRUE(m_host->PumpMessage(message, exitCode));
    // The timer comes first, which shows that the wake-up without a window queued nothing.
    EXPECT_EQ(message.message, WM_TIMER);
}

// A task's fader move reaches the on-screen strips on the next tick: the move wakes the window,
// which may otherwise wait for its next message.
TEST_F(HostBallFrame, AFaderMoveForTheStripsWakesTheWindow)
{
    // The last column is the first message the window sees: WM_APP if the move woke it, WM_TIMER
    // if not. A command with an empty mask, or one in a layout without strips, changes nothing on
    // screen and must not wake the window.
    const struct { const char* name; int32_t width, height; uint8_t mask; uint32_t first; } cases[] = {
        { "six strips", 660, 730, 0x01, WM_APP },
        { "nothing moves", 660, 730, 0x00, WM_TIMER },
        { "no strips", 660, 516, 0x3F, WM_TIMER },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.width, c.height);
        // Ensures that a message arrives even in the rows where no wake-up is expected.
        m_host->SetTimerPeriod(1);
        FaderFrame frame;
        frame.mask = c.mask;
        frame.position[0] = 100;
        std::thread task([&] { m_ball->SetFaderPositions(frame); });
        // The task has finished before the pump looks, so a wake-up would already be waiting ahead
        // of the timer.
        task.join();
        UiMessage message;
        int32_t exitCode = 0;
        EXPECT_TRUE(m_host->PumpMessage(message, exitCode));
        EXPECT_EQ(message.message, c.first);
        // Each row builds a window of its own; the framework's later call then finds nothing left
        // to take down.
        TearDown();
    }
}

TEST_F(HostBallFrame, PaintingInsideTheRootPageDrawsNoFrame)
{
    Build(660, 730);
    // The page begins at x = 10 and reaches 650, so an area from 10 to 650 lies inside it and one
    // from 9 has a column of frame. Leaving the frame out there saves painting that the page would
    // cover anyway.
    const struct { const char* name; UiRect area; bool frame; } cases[] = {
        { "inside the page", UiRect(100, 100, 200, 200), false },
        { "the page below the caption buttons", UiRect(10, 28, 650, 506), false },
        { "one column more", UiRect(9, 28, 650, 506), true },
        { "the caption band", UiRect(100, 4, 200, 22), true },
        { "beside a strip", UiRect(20, 600, 30, 610), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageView canvas;
        ASSERT_TRUE(canvas.Create(false, c.area.Width(), c.area.Height(), true));
        // Fills the three bytes of each pixel with a marker, so that one changed byte shows that
        // something was drawn.
        for (int32_t y = 0; y < canvas.Height(); ++y)
            std::fill(canvas.Row(y), canvas.Row(y) + 3 * canvas.Width(), 0x5A);
        // The first two numbers place the canvas in the ball: its pixel 0,0 is the area's top left
        // corner.
        m_ball->Draw(c.area.left, c.area.top, canvas);
        bool touched = false;
        for (int32_t y = 0; y < canvas.Height() && !touched; ++y)
            touched = std::any_of(canvas.Row(y), canvas.Row(y) + 3 * canvas.Width(), [](uint8_t b) { return b != 0x5A; });
        EXPECT_EQ(touched, c.frame);
    }
}

// One thread plays the task, sending commands and reading reports, while this one plays the UI
// with ticks and touches. Both sides share the stored commands and the report.
TEST_F(HostBallFrame, ConcurrentFaderThreadsKeepTheRecordsWhole)
{
    Build(660, 730);
    std::atomic<bool> stop{ false };
    std::atomic<int> reads{ 0 };
    std::thread task([&] {
        FaderFrame frame;
        frame.mask = 0x3F;
        for (uint32_t i = 0; !stop.load(); ++i) {
            // All six positions get the same value, which runs from 0 to 224 and begins again.
            for (auto& p : frame.position)
                p = static_cast<uint8_t>(i % 225);
            m_ball->SetFaderPositions(frame);
            FaderState state;
            if (m_ball->ReadFaderState(state))
                ++reads;
            m_ball->IsFaderTouched(static_cast<int32_t>(i % 6));
        }
    });
    // The UI thread's side until the task has read a good number of reports (at most 10 s).
    int i = 0;
    // Activating and releasing the strips in turn produces touch changes, without which the task
    // would have no reports to count.
    WaitFor(
        [&] {
            m_ball->Tick(0, 0);
            Strip(i % 6)->SendNotify(NOTIFY_ACTIVATED, 0);
            Strip(i % 6)->SendNotify(NOTIFY_RELEASED, 0);
            ++i;
            return reads.load() >= 100;
        },
        10000, 1);
    // Set whether or not the goal was reached, so the thread ends and the join cannot hang when
    // the wait ran out of time.
    stop.store(true);
    task.join();
    EXPECT_GE(reads.load(), 100);
    // The last command reaches the strips at the next tick.
    FaderFrame last;
    last.mask = 0x3F;
    // The task has been joined by now, so no older command can follow this one and change the
    // result.
    for (auto& p : last.position)
        p = 224;
    m_ball->SetFaderPositions(last);
    m_ball->Tick(0, 0);
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(Strip(k)->Value(), 224);
    EXPECT_FALSE(m_ball->GetFaderEvent()->IsSet());
}

// ---- The controller: fader-board task and start-up check ----

namespace {

// A controller host ball whose fader board is the simulated one on a pseudo-terminal. The tick
// clock is moved on by a thread of its own while the start-up check waits.
class HostBallController : public ::testing::Test {
protected:
    // The clock thread stops first, then the ball goes while its board still answers, then the
    // board, and the window last. The pointers may be empty, since some tests use a ball of their
    // own.
    void TearDown() override
    {
        StopPump();
        if (m_host)
            m_host->DetachRoot();
        m_ball.reset();
        m_board.reset();
        m_host.reset();
    }
    // Starts the simulated board with a given software version and a link at Link(). It comes
    // before MakeHost in the tests, so the port exists when the ball is constructed; leaving it
    // out gives a missing board.
    void StartBoard(const char* version)
    {
        m_board = std::make_unique<SimProcess>(
            "fader_board.py", std::vector<std::string>{ "--pty-link", Link(), "--version", version, "--control",
                                                        m_env.Root().string() + "/fb.ctl", "--log",
                                                        m_env.Root().string() + "/fb.log" });
        ASSERT_TRUE(m_board->IsReady());
    }
    // Points the given COM number to the board's link. The number must be the one used in that
    // mode, 1 for HELM_GEN1 and 3 for HELM_GEN2, or the ball would look for the board elsewhere.
    void MakeHost(const char* mode, int com)
    {
        m_env.WriteControllerSettings(std::string("[HelmSetup]\nHelmHwMode=") + mode +
                                                                     "\n[SerialPorts]\nCOM" + std::to_string(com) + "=" +
                                                                     Link() + "\n");
        // Exactly the size of the page, so there is no frame and no on-screen strip: the fader
        // moves go to the board.
        m_host = std::make_unique<UiHostHeadless>(640, 480);
        m_ball = std::make_unique<HostBall>(std::vector<std::string>{ "helm" });
        m_ball->Layout(640, 480);
        m_host->AttachRoot(m_ball.get());
        m_ball->AttachWindow(m_host.get(), m_host->Window());
    }
    void StartPump()
    {
        // Set before the thread starts, because its loop would otherwise end at the first look.
        m_pumping = true;
        m_pump = std::thread([this] {
            while (m_pumping.load()) {
                m_clock.Advance(20);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));   // the tick runs ten times faster than real time
            }
        });
    }
    void StopPump()
    {
        m_pumping = false;
        // Lets StopPump be called without a running pump, as TearDown does after a test that has
        // already stopped it.
        if (m_pump.joinable())
            m_pump.join();
    }
    // The start-up check while the clock moves on; answers the board's state afterwards.
    int32_t RunStartupCheck()
    {
        // StartupCheck blocks this thread while it waits on the tick clock, so another thread has
        // to move the clock or the wait would not end.
        StartPump();
        m_ball->StartupCheck();
        StopPump();
        // GetUploadState needs a place for its percentage; the state alone is of interest here.
        int percent = 0;
        return m_ball->GetFaderTask()->GetUploadState(percent);
    }
    std::string Link() const { return (m_env.Root() / "com").string(); }
    // The dialog object exists all the time; being a child of the ball is what makes it shown.
    bool DialogShown() { return m_ball->GetMessageDialog().GetParent() == m_ball.get(); }

    // Declared first, so it is in place before the other members are made and is destroyed after
    // them, as members go in reverse order.
    ScopedManualClock m_clock;
    HostTestEnvironment m_env;
    std::unique_ptr<SimProcess> m_board;
    std::unique_ptr<UiHostHeadless> m_host;
    std::unique_ptr<HostBall> m_ball;
    std::thread m_pump;
    std::atomic<bool> m_pumping{ false };
};

}  // namespace

// Version 1.11 is new enough: the check ends with a running board, and neither an update nor a
// dialog is needed.
TEST_F(HostBallController, UpToDateBoardStartsWithoutADialog)
{
    StartBoard("1.11");
    MakeHost("HELM_GEN1", 1);
    ASSERT_NE(m_ball->GetFaderTask(), nullptr);
    EXPECT_EQ(m_ball->GetFaderTask()->GetPort(), 1);
    EXPECT_EQ(RunStartupCheck(), FaderTask::FADER_BOARD_RUNNING);
    EXPECT_FALSE(DialogShown());
    // With a board task the ball hands out the task's own event, so a waiter is told about the
    // board's reports directly.
    EXPECT_EQ(m_ball->GetFaderEvent(), &m_ball->GetFaderTask()->GetFaderEvent());

    // Moves go to the board; its reports come back through the host ball.
    FaderFrame frame;
    frame.mask = 0x04;
    frame.position[2] = 100;
    m_ball->SetFaderPositions(frame);
    // The task needs the clock to move in order to send the command and read reports, so the pump
    // runs again for this part.
    StartPump();
    ASSERT_TRUE(WaitFor([&] {
        return SimProcess::Control(m_env.Root().string() + "/fb.ctl", "state").find("\"positions\":[0,0,100,") !=
               std::string::npos;
    }));
    // The board counts its faders from 1: its fader 4 is slot 3 and bit 0x08.
    SimProcess::Control(m_env.Root().string() + "/fb.ctl", "touch 4 1");
    FaderState state;
    ASSERT_TRUE(WaitFor([&] { return m_ball->ReadFaderState(state); }));
    StopPump();
    EXPECT_TRUE(state.touched & 0x08);
    EXPECT_TRUE(m_ball->IsFaderTouched(3));
}

// Version 1.10 is one step too old. The check uploads the new software and returns when the board
// runs again.
TEST_F(HostBallController, OlderBoardIsUpdatedBehindAProgressDialog)
{
    StartBoard("1.10");
    MakeHost("HELM_GEN1", 1);
    EXPECT_EQ(RunStartupCheck(), FaderTask::FADER_BOARD_RUNNING);
    // The dialog was shown with its text and progress and is closed again.
    EXPECT_FALSE(DialogShown());
    // The closed dialog keeps its last content, so its text can still be examined after the check
    // has returned.
    const DialogBall& dialog = m_ball->GetMessageDialog();
    EXPECT_EQ(dialog.Line(0), "Hv Helm is updating the fader software.");
    EXPECT_EQ(dialog.Line(2), "Please wait...");
    // Without a button the user cannot close the dialog in the middle of the update.
    EXPECT_EQ(dialog.ButtonCount(), 0);
    EXPECT_NE(dialog.ProgressBar(), nullptr);
}

TEST_F(HostBallController, MissingBoardIsReportedAndTheDialogCloses)
{
    MakeHost("HELM_GEN2", 3);   // nothing at the mapped path
    ASSERT_NE(m_ball->GetFaderTask(), nullptr);
    EXPECT_EQ(m_ball->GetFaderTask()->GetPort(), 3);
    // The pump matters here too: the attempt to connect gives up by the tick clock.
    EXPECT_EQ(RunStartupCheck(), FaderTask::FADER_BOARD_FAILED);
    // The check itself returns and leaves the warning open until OK is pressed.
    ASSERT_TRUE(DialogShown());
    DialogBall& dialog = m_ball->GetMessageDialog();
    EXPECT_EQ(dialog.Line(0), "Hv Helm cannot connect to the fader software.");
    EXPECT_EQ(dialog.Symbol(), DialogBall::SYMBOL_WARNING);
    ASSERT_EQ(dialog.ButtonCount(), 1);
    ASSERT_NE(dialog.Button(0), nullptr);
    EXPECT_EQ(dialog.Button(0)->GetId(), HostBall::ID_MESSAGE_OK);
    // Sends what a click on OK would send, without going through mouse positions.
    dialog.Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(DialogShown());
}

// In both cases StartupCheck must return without waiting for a board, although a fader task
// exists.
TEST_F(HostBallController, SimulationAndUpdateRunDoNotWait)
{
    const struct { const char* name; const char* mode; bool update; } cases[] = {
        { "simulation", "HELM_SIMULATE", false },
        { "update run", "HELM_GEN1", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_env.WriteControllerSettings(std::string("[HelmSetup]\nHelmHwMode=") + c.mode + "\n");
        // The update program's path as arguments[0] makes the second row an update run. The ball
        // is local, so the fixture's own stays empty and DialogShown cannot be used here.
        HostBall ball({ c.update ? (m_env.Root() / "Update/helm").string() : std::string("helm") });
        ASSERT_NE(ball.GetFaderTask(), nullptr);
        const uint32_t before = m_clock.Milliseconds();
        ball.StartupCheck();   // the clock stands still: a wait would never end
        EXPECT_EQ(m_clock.Milliseconds(), before);
        EXPECT_EQ(ball.GetMessageDialog().GetParent(), nullptr);
    }
}

// The key works on release, with Control held, in either letter case, and not as a repeat. It
// starts the real script, so a row can be judged by the log and by the process id.
TEST_F(HostBallController, CtrlTStartsTheCalibrationOnTheControllerOnly)
{
    const fs::path tool = WriteTool(m_env.Root());
    // The repeat column goes into the low bits of the message's second parameter: 1 is a single
    // stroke, 2 a key that was held down.
    const struct { const char* name; const char* mode; bool control; uint32_t key; uint32_t repeat; bool runs; } cases[] = {
        { "controller", "HELM_GEN2", true, 'T', 1, true },
        { "lower-case code", "HELM_GEN2", true, 't', 1, true },
        { "without Control", "HELM_GEN2", false, 'T', 1, false },
        { "repeated", "HELM_GEN2", true, 'T', 2, false },
        { "another key", "HELM_GEN2", true, 'R', 1, false },
        { "desktop", "", true, 'T', 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ids of an earlier row would make the count below wrong.
        fs::remove(m_env.Root() / "pids");
        m_env.WriteControllerSettings(std::string("[HelmSetup]\nHelmHwMode=") + c.mode +
                                                                     "\n[ControllerTools]\nTouchTool=" + tool.string() + "\n");
        UiHostHeadless host(640, 480);
        host.SetKeyState(false, c.control);
        HostBall ball({ "helm" });
        ball.Layout(640, 480);
        host.AttachRoot(&ball);
        // In place before the key is sent, because the line looked for is written during that
        // call.
        SysLogCapture log;
        host.Send(WM_KEYUP, c.key, static_cast<intptr_t>(c.repeat | KF_UP_BIT | KF_REPEAT_BIT));
        // The calibration says so at once; the tool's own trace comes when it has started.
        EXPECT_EQ(log.All().find("hvh_CalibExePath: " + tool.string()) != std::string::npos, c.runs);
        if (c.runs)
            EXPECT_TRUE(WaitFor([&] { return Pids(m_env.Root()).size() == 1; }));
        else
            EXPECT_TRUE(Pids(m_env.Root()).empty());
        // The script would sleep for 30 seconds; it is ended here so that it does not run on into
        // the next row.
        ball.StopTouchTool();
        // The ball was declared after the window and is destroyed first, so the window must let go
        // of it now.
        host.DetachRoot();
    }
}

// The button changes the fine flag of the selected fader on the visible device and shows that flag
// as its own selected state. The size with one strip is used because no other layout has the
// button.
TEST_F(HostBallFrame, TrimTogglesTheFineFlagOfTheSelectedFader)
{
    Build(720, 516);
    devtest::FakeDeviceHost deviceHost;
    devtest::TestDevice device;
    ASSERT_TRUE(device.Create(&m_page));
    FaderField::CreateRow(&device);
    // Binds slot 5, which is selected at the start, and slot 2. Slot 4 stays unbound for the last
    // part.
    device.defaults[5] = device.Address(devtest::P_LEVEL);
    device.defaults[2] = device.Address(devtest::P_FIFTY);
    device.UpdateFaders(0xFF);
    ButtonBall* trim = static_cast<ButtonBall*>(Child(HostBall::ID_TRIM));
    ASSERT_NE(trim, nullptr);

    // Hidden: the root page shows its own pages, so there is nothing to trim.
    trim->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(device.GetFaderField(5)->IsFine());

    device.SetVisible(true);
    // Remembers the count, so the check below sees the button's own effect and not that of the
    // set-up.
    const int flushes = device.flushes;
    trim->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(device.GetFaderField(5)->IsFine());
    EXPECT_TRUE(trim->IsSelected());
    EXPECT_GT(device.flushes, flushes);   // the six faders were looked at again
    trim->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(device.GetFaderField(5)->IsFine());
    EXPECT_FALSE(trim->IsSelected());

    // Another fader selected: the button shows its fine flag.
    device.GetFaderField(2)->SetFine(true);
    // The device is passed along so that the button can take over the flag of the newly selected
    // fader at once.
    m_ball->SelectFaderSlot(2, &device);
    EXPECT_TRUE(trim->IsSelected());
    m_ball->SelectFaderSlot(4, &device);   // not bound: never fine
    EXPECT_FALSE(trim->IsSelected());
    trim->SendNotify(NOTIFY_ACTIVATED, 0);
    // Pressing the button on an unbound fader changes nothing, neither the field nor the button.
    EXPECT_FALSE(device.GetFaderField(4)->IsFine());
    EXPECT_FALSE(trim->IsSelected());
    // The device is a local object and ends before the page, so it has to leave the page first.
    m_page.RemoveChild(&device);
}

// The ball is started as the update program, copies the Update folder's program over the installed
// one and names the installed one for the restart.
TEST(HostBallHardwareMode, TheUpdateRunInstallsTheUpdateAndRestartsTheInstalledProgram)
{
    HostTestEnvironment env;
    env.WriteControllerSettings("[HelmSetup]\r\nHelmHwMode=HELM_SIMULATE\r\n");
    const fs::path root = env.Root();
    fs::create_directories(root / "Program");
    fs::create_directories(root / "Update");
    std::ofstream(root / "Program/helm") << "old";
    std::ofstream(root / "Update/helm") << "new";
    std::ofstream(root / "Update/helm.version") << "8.4.00\n";
    // The path in arguments[0] makes this an update run; the settings alone would give an ordinary
    // controller.
    HostBall host({ (root / "Update/helm").string() });
    ASSERT_TRUE(host.IsUpdateRun());
    host.Layout(640, 480);
    ClockPump pump(50);   // the ten-second pause passes in a fifth of a second
    // Counted after the layout and before the update, so that the last comparison shows the
    // display shown in between has been removed.
    const int32_t children = host.GetChildCount();
    EXPECT_TRUE(host.InstallUpdate());
    std::ifstream in(root / "Program/helm");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    // No backup folder may remain once the update has succeeded.
    EXPECT_FALSE(fs::exists(root / "Program.old"));
    // The restart must name the installed program. The update's own path would make the next start
    // an update run again.
    EXPECT_EQ(GetRestartPath(), (root / "Program/helm").string());
    EXPECT_EQ(host.GetChildCount(), children) << "the progress display is gone before the quit";
    // The restart path outlives the ball, so it is emptied here to keep it from reaching later
    // tests in the same process.
    SetRestartPath("");
}

}  // namespace HostBallTestLocal

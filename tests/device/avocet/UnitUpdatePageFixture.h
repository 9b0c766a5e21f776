#pragma once
// A unit family's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py): the
// unit with its file server, the device ball bound to its three HvMsg services, archives written by
// tests/sim/hva_make.py into the update folder, and the page ticked as the run loop would, the
// program's clock moved on the manual clock between ticks.
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/NetPorts.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "device/avocet/AvocetNetPage.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/LocalTime.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace avocettest {

// Discovery as the program's host does it: a unit it misses loses its services, one it finds is bound again.
class DiscoveringHost : public devtest::FakeDeviceHost {
public:
    void DetectDevices() override
    {
        ++detections;
        FakeDeviceHost::DetectDevices();
        if (onDetect)
            onDetect();
    }
    std::function<void()> onDetect;
    int detections = 0;
};

template <class Ball>
class UnitUpdatePageFixture : public ::testing::Test {
protected:
    UnitUpdatePageFixture(const char* family, uint32_t unitId, const char* ballName)
        : m_family(family), m_unitId(unitId), m_ballName(ballName), m_login(m_settings.Path().string())
    {
    }

    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 660, 730, 0, true, nullptr));
        ASSERT_TRUE(m_screen.AttachRoot(&m_root));
        m_host.updateFolder = m_updates.Path().string() + "/";
        m_host.dataFolder = m_data.Path().string();
        m_login.SetUserName("helm");
        m_login.SetPassword(FtpSession::OS_TYPE_2, "pw");
        FtpCredentials::Install(&m_login);
    }
    void TearDown() override
    {
        if (m_ball)
            m_ball->Shutdown();
        m_ball.reset();
        m_screen.DetachRoot();
        m_sim.Stop();
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
        UiTheme::SetCurrent(nullptr);
    }
    void Archive(const std::string& name, const std::string& args)
    {
        const std::string command = "/usr/bin/python3 '" + (testpaths::SourceDir() / "tests/sim/hva_make.py").string() +
                                    "' '" + m_updates.File(name) + "' " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The simulated unit with its file server, a Plover ball bound to its three HvMsg services and read.
    // `more`: further options of the simulated unit.
    void Start(const char* rebootMs = "200", const std::vector<std::string>& more = {})
    {
        m_pump.SetStep(1);
        m_sim.UseScript("avocet_unit.py");
        std::vector<std::string> options = {"--family", m_family, "--bind", "127.0.0.2", "--disc-port", "0", "--port",
                                            "0", "--meter-port", "0", "--meter-flags", "0", "--meter-ms", "200",
                                            "--ftp-port", "0", "--reboot-ms", rebootMs, "--ftp-root",
                                            m_unitFiles.Path().string(), "--ftp-user", "helm", "--ftp-password", "pw"};
        options.insert(options.end(), more.begin(), more.end());
        ASSERT_TRUE(m_sim.Start(options));
        NetPorts::SetFileTransfer(m_sim.Port(1, "ftp"));
        m_ball = std::make_unique<Ball>(0, m_ballName);
        ASSERT_TRUE(m_ball->Create(&m_root));
        m_ball->SetVisible(true);
        Bind();
        ASSERT_TRUE(WaitSynchronized()) << m_log.All();
        if constexpr (requires(Ball& b) { b.GetSetupPage().Update(); })
            m_page = &m_ball->GetSetupPage().Update();
        else
            m_page = &m_ball->GetSystemPage().GetSystemPage().Setup().Update();
        m_page->RefreshFileList();
    }
    void Bind()
    {
        DiscoveryReply controlRecord = servicetest::Record(SERVICE_HVMSG, m_sim.Port(1, "hvmsg"));
        controlRecord.deviceId = m_unitId;
        HvcomHvMsg control(controlRecord, servicetest::SIM_ADDRESS);
        HvcomHvMsgMeter meter(servicetest::Record(SERVICE_HVMSG_METER, m_sim.Port(1, "hvmeter")), servicetest::SIM_ADDRESS);
        DiscoveryReply record = servicetest::Record(SERVICE_HVMSG_SWUPLOAD, m_sim.Port(1, "hvupload"));
        record.deviceId = m_unitId;
        HvcomHvMsgSWUpload upload(record, servicetest::SIM_ADDRESS);
        m_ball->SetHvMsgServices(&control, &meter, &upload);
    }
    bool WaitSynchronized()
    {
        auto* task = static_cast<AvocetSyncTask*>(m_ball->GetSyncTask());
        return WaitForWoken(*task, [&] {
            m_ball->DistributeChangedParams();
            return task->IsSynchronized() && task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING;
        }, 60000);
    }
    void Select(const std::string& name)
    {
        const auto& names = m_page->Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                m_page->List().SetSelection(static_cast<int32_t>(i));
    }
    UiBall* ButtonOf(int32_t id)
    {
        DialogBall& dialog = m_ball->GetDialog();
        for (int32_t i = 0; i < dialog.ButtonCount(); ++i)
            if (dialog.Button(i) && dialog.Button(i)->GetId() == id)
                return dialog.Button(i);
        return nullptr;
    }
    // One tick of the page and the ball as the run loop gives them; the state after it.
    int Tick()
    {
        m_page->Tick(++m_count, m_pump.Now());
        m_ball->DistributeChangedParams();
        return m_page->GetUploadState();
    }
    // Ticks until `done`, moving the program's clock `stepMs` on each tick while no worker step runs
    // (and `hold` does not say to wait); the upload states passed, in order. While the page waits
    // for the link to read the unit again, the clock is the pump's alone: the unit answers at its
    // own pace, and a clock stepped per tick would run its replies' time limits out on a slow
    // machine.
    std::vector<int> Run(const std::function<bool()>& done, uint32_t stepMs = 50,
                         const std::function<bool(int)>& hold = nullptr, int realMs = 90000)
    {
        std::vector<int> states;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        while (!done() && std::chrono::steady_clock::now() < end) {
            const int state = Tick();
            if (states.empty() || states.back() != state)
                states.push_back(state);
            if (!m_page->IsWorking() && state != UploadStates::UPLOAD_STATE_OBTAIN_RESULT && !(hold && hold(state)))
                m_pump.Advance(stepMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return states;
    }
    void Confirm(const std::string& name)
    {
        m_page->RefreshFileList();
        Select(name);
        m_page->ConfirmUpload();
        ASSERT_NE(ButtonOf(DialogBall::ID_YES), nullptr) << m_ball->GetDialogText();
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_YES), 0);
        ASSERT_EQ(m_page->GetUploadState(), UploadStates::UPLOAD_STATE_PREPARE_INITIALIZING);
    }
    void AcknowledgeError()
    {
        ASSERT_NE(ButtonOf(DialogBall::ID_OK), nullptr) << m_ball->GetDialogText();
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
        EXPECT_EQ(m_page->GetUploadState(), UploadStates::UPLOAD_STATE_IDLE);
        EXPECT_FALSE(m_page->IsUploadActive());
        EXPECT_FALSE(m_page->IsServiceOpen());
        EXPECT_TRUE(WaitSynchronized()) << "the link runs again after the error";
    }
    bool Idle() { return m_page->GetUploadState() == UploadStates::UPLOAD_STATE_IDLE && !m_page->IsWorking(); }
    bool Failed() { return m_page->GetUploadState() == UploadStates::UPLOAD_STATE_ERROR && !m_page->IsWorking(); }
    // The unit's reboot started: the clock waits for it, as a real unit goes down within the wait.
    bool RebootSeen() { return m_sim.CountLog({"EV", "dev", "reboot"}) > 0; }
    std::string Today()
    {
        LocalTime today;
        LocalTime::FromTime(LocalTime::Now(), today);
        char date[16];
        std::snprintf(date, sizeof date, "%4.4d%2.2d%2.2d", today.year, today.month, today.day);
        return date;
    }
    std::string LogName(const char* counter)
    {
        return std::string(m_ball->GetTypeName()) + " " + std::to_string(m_unitId) + " " + Today() + " " + counter + " syslog.txt";
    }
    // Confirmed and run to the end of the reboot's wait; the program's time reconnecting began.
    uint32_t ToReconnecting()
    {
        const int reboots = m_sim.CountLog({"EV", "dev", "reboot"});
        Confirm("new.hva");
        Run([&] { return m_page->GetUploadState() == UploadStates::UPLOAD_STATE_WAIT_RECONNECTING && !m_page->IsWorking(); });
        EXPECT_TRUE(WaitFor([&] { return m_sim.CountLog({"EV", "dev", "reboot"}) > reboots; }, 10000));
        Run([&] { return m_page->GetUploadState() == UploadStates::UPLOAD_STATE_RECONNECTING; }, 250);
        EXPECT_EQ(m_page->GetUploadState(), UploadStates::UPLOAD_STATE_RECONNECTING) << m_log.All();
        return m_pump.Now();
    }
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Starts a fetch and ticks until it has ended (the link back in its normal running).
    void Fetch()
    {
        m_page->HandleSyslogFileTransfer();
        Run([&] { return !m_page->IsFetchingLog(); }, 20);
    }

    // The upload-abort commands (6) the unit has received.
    int AbortsReceived() const
    {
        int n = 0;
        for (const std::string& line : m_sim.LogLines()) {
            std::istringstream in(line);
            std::string ms, kind, device, service, hex;
            in >> ms >> kind >> device >> service >> hex;
            n += kind == "RX" && service == "hvupload" && hex.size() >= 16 && hex.compare(8, 8, "00000006") == 0;
        }
        return n;
    }
    static std::string Sha256(const std::filesystem::path& path)
    {
        std::string out;
        if (FILE* p = popen(("sha256sum '" + path.string() + "'").c_str(), "r")) {
            char buffer[128] = {};
            if (std::fgets(buffer, sizeof buffer, p))
                out = buffer;
            pclose(p);
        }
        return out.substr(0, 64);
    }
    // "new.hva" asked about with `question` in the dialog (No changes nothing), then Yes: every state
    // to "Finished" from version `from` to `to`, without the power-cycle question or a discovery; the
    // archive reaches the unit byte for byte and is stored once, no abort is sent, and the link reads
    // `installed` from the unit's software word `software`.
    void ExpectUpdateToFinished(const std::string& question, const std::string& from, const std::string& to,
                                int32_t software, int32_t installed)
    {
        using S = UploadStates::State;
        Select("new.hva");
        m_page->ConfirmUpload();
        EXPECT_NE(m_ball->GetDialogText().find(question), std::string::npos) << m_ball->GetDialogText();
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_NO), 0);
        EXPECT_EQ(m_page->GetUploadState(), S::UPLOAD_STATE_IDLE) << "No changes nothing";
        Confirm("new.hva");
        const std::vector<int> states =
            Run([&] { return Idle(); }, 50, [&](int s) { return s == S::UPLOAD_STATE_WAIT_RECONNECTING && !RebootSeen(); });
        const std::vector<int> road = {S::UPLOAD_STATE_PREPARE_INITIALIZING, S::UPLOAD_STATE_INITIALIZING,
                                       S::UPLOAD_STATE_TRANSFERRING,         S::UPLOAD_STATE_STORING,
                                       S::UPLOAD_STATE_REBOOTING,            S::UPLOAD_STATE_WAIT_RECONNECTING,
                                       S::UPLOAD_STATE_RECONNECTING,         S::UPLOAD_STATE_PREPARE_RESULT,
                                       S::UPLOAD_STATE_OBTAIN_RESULT,        S::UPLOAD_STATE_RESULT,
                                       S::UPLOAD_STATE_IDLE};
        EXPECT_EQ(states, road) << m_log.All();
        EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\n'" + m_ball->GetDeviceName() +
                                               "' firmware has been updated\nfrom version " + from + "\nto version " + to)
            << m_log.All();
        const std::string sent = Sha256(m_updates.Path() / "new.hva");
        EXPECT_EQ(sent.size(), 64u);
        EXPECT_EQ(Sha256(m_unitFiles.Path() / "new.hva"), sent);
        EXPECT_EQ(m_sim.CountLog({"store new.hva", "result=0"}), 1);
        EXPECT_EQ(m_host.detections, 0) << "no discovery while reconnecting";
        EXPECT_TRUE(WaitSynchronized());
        EXPECT_EQ(m_ball->GetParamValue(0, 1, software), installed);
        EXPECT_FALSE(m_page->IsUploadActive());
        EXPECT_EQ(AbortsReceived(), 0);
    }
    // A failing step of an update: `arrange` done before the update of `file` and `undo` after it,
    // and the text the error dialog shows (begins with, where it ends in a line end).
    struct Failure {
        const char* name;
        const char* file;
        std::function<void()> arrange, undo;
        const char* text;
    };
    // The simulated unit told `command`.
    std::function<void()> Command(const std::string& command)
    {
        return [this, command] { m_sim.Command(command); };
    }
    // The failing steps every family's unit shows alike.
    Failure StartRefused()
    {
        return {"the unit refuses the start", "new.hva", Command("reply hvupload 3 status=3 once"), [] {},
                "Error initiating upload\n\n"};
    }
    Failure StoreRefused()
    {
        return {"the unit refuses to store", "new.hva", Command("reply hvupload 4 status=3 once"), [] {},
                "Error storing file\n\n"};
    }
    Failure TransferRefused()
    {
        return {"the file transfer is refused", "new.hva", Command("ftp-fail on"), Command("ftp-fail off"),
                "Error transferring file"};
    }
    Failure LinkLostMidTransfer()
    {
        return {"the link lost mid-transfer", "new.hva", Command("ftp-cut-put 100"), Command("ftp-cut-put off"),
                "Error transferring file"};
    }
    // An archive without records: the question is asked as for any archive, and the check after Yes
    // refuses it with the reader's text.
    Failure EmptyArchive()
    {
        return {"an archive without records", "empty.hva", [this] { Archive("empty.hva", "--entries 0"); }, [] {},
                "Error initiating file transfer\n\nFile is not a hv archive"};
    }
    // The update folder's archives (new.hva, and Zed.hva and apple.hva written here) as the family
    // lists them: the file names in their order, and the rows' texts.
    void ExpectFileList(const std::vector<std::string>& names, const std::vector<std::string>& rows)
    {
        Archive("Zed.hva", "--entries 1");
        Archive("apple.hva", "--entries 1");
        m_page->RefreshFileList();
        EXPECT_EQ(m_page->Names(), names);
        std::vector<std::string> shown;
        for (size_t r = 0; r < m_page->Names().size(); ++r)
            shown.push_back(m_page->List().GetItemText(static_cast<int32_t>(r)));
        EXPECT_EQ(shown, rows);
    }
    // The descendant of `ball` with the id, or null.
    static UiBall* FindId(UiBall* ball, int32_t id)
    {
        for (size_t i = 0; ball && i < ball->GetChildCount(); ++i) {
            UiBall* child = ball->GetChild(i);
            if (child && child->GetId() == id)
                return child;
            if (UiBall* found = FindId(child, id))
                return found;
        }
        return nullptr;
    }
    // The file-information dialog of a two-record archive (button 1003), in the plain and the
    // "DEVELOP" modes: the heading, one blank line, each record's lines in fixed columns with a blank
    // line between the records, no symbol, the fixed-pitch font; OK closes it.
    void ExpectFileInformation()
    {
        Archive("info.hva", "--entries 2 --set 2:SVNInfo=r4002");
        m_page->RefreshFileList();
        Select("info.hva");
        const auto row = [](const char* label, const char* value) {
            char text[300];
            std::snprintf(text, sizeof text, "%-20s%s", label, value);
            return std::string(text);
        };
        const struct {
            const char* name;
            int32_t mode;
            std::vector<std::string> lines;
        } cases[] = {
            {"plain", 0,
             {"File Information", "", row("SW Component:", "COMP-1"), row("Product ID:", "PROD-1"),
              row("Software Version:", "1.1.0"), row("SVN Version:", "r4001"), "", row("SW Component:", "COMP-2"),
              row("Product ID:", "PROD-2"), row("Software Version:", "1.2.0"), row("SVN Version:", "r4002")}},
            {"develop", devtest::FakeDeviceHost::UTILITY_DEVELOP,
             {"File Information", "", row("HW Platform:", "HWP-11"), row("SW Component:", "COMP-1"),
              row("Product ID:", "PROD-1"), row("Software Version:", "1.1.0"), row("SVN Version:", "r4001"),
              row("Release Time:", "2026-01-01 12:00:00"), "", row("HW Platform:", "HWP-12"),
              row("SW Component:", "COMP-2"), row("Product ID:", "PROD-2"), row("Software Version:", "1.2.0"),
              row("SVN Version:", "r4002"), row("Release Time:", "2026-01-02 12:00:00")}},
        };
        UiBall* info = FindId(m_page, AvocetUpdatePage::ID_FILE_INFO);
        ASSERT_NE(info, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            m_host.utilityMode = c.mode;
            m_page->Notify(NOTIFY_ACTIVATED, info, 0);
            DialogBall& dialog = m_page->GetPageDialog();
            std::vector<std::string> lines;
            for (int32_t n = 0; n < dialog.LineCount(); ++n)
                lines.push_back(dialog.Line(n));
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(dialog.Symbol(), DialogBall::SYMBOL_NONE);
            EXPECT_EQ(dialog.DialogFont(), m_theme.GetFont(UiTheme::FONT_COURIER_11_BOLD));
            UiBall* ok = nullptr;
            for (int32_t i = 0; i < dialog.ButtonCount(); ++i)
                if (dialog.Button(i) && dialog.Button(i)->GetId() == DialogBall::ID_OK)
                    ok = dialog.Button(i);
            ASSERT_NE(ok, nullptr);
            m_page->Notify(NOTIFY_ACTIVATED, ok, 0);
        }
        m_host.utilityMode = 0;
    }
    // Each failing update in turn: the error state with its text, the abort sent where `aborts`, and
    // after OK the link running again.
    void ExpectFailures(std::span<const Failure> cases, bool aborts = true)
    {
        for (const Failure& c : cases) {
            SCOPED_TRACE(c.name);
            const int before = AbortsReceived();
            c.arrange();
            Confirm(c.file);
            Run([&] { return Failed(); });
            EXPECT_EQ(m_page->GetUploadState(), UploadStates::UPLOAD_STATE_ERROR);
            EXPECT_EQ(m_ball->GetDialogText().rfind(c.text, 0), 0u) << m_ball->GetDialogText();
            EXPECT_EQ(m_ball->GetDialogText() == c.text, std::string(c.text).back() != '\n');
            if (aborts)
                EXPECT_TRUE(WaitFor([&] { return AbortsReceived() == before + 1; }, 5000)) << m_ball->GetDialogText();
            c.undo();
            AcknowledgeError();
        }
    }
    // A folder that refuses writing (in the test's own mounts): a fetch ends in "Write access denied."
    // naming the folder, no file, and the link resumes.
    void ExpectReadOnlyFolderDenied()
    {
        const std::string folder = m_updates.Path().string();
        ASSERT_EQ(std::system(("mount --bind '" + folder + "' '" + folder + "' && mount -o remount,bind,ro '" + folder +
                               "' '" + folder + "'").c_str()),
                  0);
        Fetch();
        EXPECT_EQ(m_page->GetPageDialog().Line(0), "Error");
        EXPECT_EQ(m_page->GetPageDialog().Line(3), m_page->Folder().Text());
        EXPECT_EQ(m_page->GetPageDialog().Line(4), "Write access denied.");
        EXPECT_TRUE(FilesIn(m_updates.Path()).empty());
        EXPECT_TRUE(WaitSynchronized()) << "the link resumes";
    }

    // From the reconnecting after the power-cycle question's OK, with the unit back: no further
    // question, "Finished", and the link reads `installed` from the unit's software word `software`.
    void ExpectFinishedAfterPowerCycle(int32_t software, int32_t installed)
    {
        const std::vector<int> after = Run([&] { return Idle() || Failed(); }, 250);
        EXPECT_EQ(std::count(after.begin(), after.end(), int(UploadStates::UPLOAD_STATE_USER_REBOOTING)), 0)
            << m_log.All();
        EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText() << m_log.All();
        EXPECT_TRUE(WaitSynchronized());
        EXPECT_EQ(m_ball->GetParamValue(0, 1, software), installed);
    }
    // Two fetches on one day are stored byte-equal to the unit's log under 0000 and 0001, each
    // reported with `symbol`; the link resumes after each. The names begin with the type name.
    void ExpectTwoLogFetches(int16_t symbol)
    {
        for (const char* counter : {"0000", "0001"}) {
            SCOPED_TRACE(counter);
            Fetch();
            EXPECT_EQ(m_page->GetPageDialog().Line(0), "Finished");
            EXPECT_EQ(m_page->GetPageDialog().Line(3), LogName(counter));
            EXPECT_EQ(m_page->GetPageDialog().Symbol(), symbol);
            EXPECT_EQ(ReadAll(m_updates.Path() / LogName(counter)), ReadAll(m_unitFiles.Path() / "syslog.txt"));
            m_page->Notify(NOTIFY_ACTIVATED, m_page->GetPageDialog().Button(0), 0);
            EXPECT_TRUE(WaitSynchronized()) << "the link resumes after each fetch";
        }
        EXPECT_EQ(LogName("0000").rfind(std::string(m_ball->GetTypeName()) + " ", 0), 0u);
    }
    // On the network page `net`, `typed` (10.77.0.3, perhaps with blanks) is written to the unit's
    // address word `address` after Yes; the reboot note shows until the reboot, whose Yes moves the
    // link there; the unit comes up at that address and the link reads it there. In the test's own
    // network namespace.
    void ExpectNewAddressReconnects(AvocetNetPage& net, int32_t address, const char* typed)
    {
        constexpr uint32_t NEW_ADDRESS = 0x0A4D0003;   // 10.77.0.3
        ASSERT_EQ(uint32_t(m_ball->GetParamValue(0, 1, address)), servicetest::SIM_ADDRESS);
        ButtonBall yes;
        yes.SetId(DialogBall::ID_YES);
        net.Address().SetText(typed);
        net.Notify(NOTIFY_EDIT_DONE, &net.Address(), 0);
        ASSERT_NE(net.Dialog().GetParent(), nullptr);
        net.Notify(NOTIFY_ACTIVATED, &yes, 0);   // the new address
        ASSERT_TRUE(WaitFor([&] {
            m_ball->DistributeChangedParams();
            return uint32_t(m_ball->GetParamValue(0, 1, address)) == NEW_ADDRESS;
        }, 10000));
        net.UpdateTexts();
        EXPECT_TRUE(net.RebootNote().IsVisible()) << "the address word is not yet the link's address";
        net.Notify(NOTIFY_ACTIVATED, &yes, 0);   // reboot now
        EXPECT_EQ(m_ball->GetControlIp(), NEW_ADDRESS);
        ASSERT_TRUE(WaitFor([&] { return m_sim.CountLog({"EV", "dev", "address"}) > 0; }, 10000)) << m_log.All();
        EXPECT_TRUE(WaitSynchronized()) << m_log.All();
        m_ball->DistributeChangedParams();
        net.UpdateTexts();
        EXPECT_FALSE(net.RebootNote().IsVisible());
        EXPECT_EQ(uint32_t(m_ball->GetParamValue(0, 1, address)), NEW_ADDRESS);
    }

    const char* m_family;
    uint32_t m_unitId;
    const char* m_ballName;
    testpaths::TempDir m_settings;
    testpaths::TempDir m_data;
    testpaths::TempDir m_updates;
    testpaths::TempDir m_unitFiles;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    ClockPump m_pump{0};
    synctest::FakeHost m_syncHost;
    DiscoveringHost m_host;
    UiHostHeadless m_screen{660, 730};
    UiTheme m_theme;
    UiBall m_root;
    NetSim m_sim;
    std::unique_ptr<Ball> m_ball;
    AvocetUpdatePage* m_page = nullptr;
    uint32_t m_count = 0;
};

}  // namespace avocettest

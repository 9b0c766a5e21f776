// The bank page's media commands on the wire of a simulated frame (tests/sim/frame.py): copy,
// rename, clear and the floppy transfers reach it as its media commands, change its library, and
// the task's bank directory follows after the frame's result.
#include "mainframe/FrameBankCommands.h"
#include "tests/mainframe/FrameLinkFixture.h"

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace LibraryBankMediaLinkTestLocal {

using namespace framelink;

namespace {

// Drives the bank commands over a running link and looks at the outcome from both ends: the
// simulator's log for what the frame received, and the task's directory for what the program knows
// afterwards.
class BankMedia : public FrameSimLink {
protected:
    std::vector<std::string> Options() const override
    {
        auto options = FrameSimLink::Options();
        options.insert(options.end(), {"--banks", "0,1,32,33", "--bank-size", "8"});
        return options;
    }
    // Bounded by passes and not by time. The condition is tested after a pass, so at least one is
    // made even when it already holds.
    bool PassUntil(const std::function<bool()>& done, int passes = 400)
    {
        for (int i = 0; i < passes; ++i) {
            Pass();
            if (done())
                return true;
        }
        return false;
    }
    void Sync()
    {
        ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
        ASSERT_TRUE(PassUntil([&] { return m_task->IsSynchronized(); }));
    }
    // Sends the request as the page does and runs the link until the frame's result has come and
    // the directory, when the command changed it, has been read again; the result code.
    int Run(const FrameBankCommands::Request& r, int type)
    {
        // The count is read before the command goes out, since the wait below is for two reports
        // beyond it. Waiting for one would stop at the progress report, before the result is
        // known.
        const uint32_t before = m_task->GetMediaOperationCount();
        EXPECT_TRUE(m_task->MediaCommand(r.medium, type, r.command, 1, reinterpret_cast<const char*>(r.data.data()),
                                         static_cast<int>(r.data.size())));
        EXPECT_TRUE(PassUntil([&] { return m_task->GetMediaOperationCount() >= before + 2; })) << "progress and end";
        // A command that changed the library makes the directory stale; reading bank names earlier
        // could return the old ones.
        EXPECT_TRUE(PassUntil([&] { return m_task->IsSynchronized(); }));
        return m_task->GetMediaResultCode();
    }
    // The index i is a position in the directory list, not a bank number, and the walk ends when
    // there is no entry to copy. On false, out may hold the last bank looked at, so it is to be
    // used only on true.
    bool Bank(int type, int number, BankInfo& out)
    {
        for (int i = 0; m_task->CopyBankInfo(type, i, out); ++i)
            if (out.GetNumber() == number)
                return true;
        return false;
    }
    std::string BankName(int type, int number)
    {
        BankInfo bank;
        return Bank(type, number, bank) ? bank.GetName() : "(none)";
    }
    // A bank that passes an empty filter is taken to hold presets. Clearing bank 33 turns this
    // false, and copying into it turns it true again.
    bool HoldsPresets(int type, int number) { return !m_task->IsBankFilteredOut(type, number, {}); }
    int Events(const std::string& text)
    {
        // Settle comes first so that the log is counted after the frame has caught up.
        m_sim.Settle();
        return m_sim.CountLog({"EV", "midi", text});
    }
};

// The steps form one chain and cannot be reordered. Bank 33 is emptied, filled from 32 and
// renamed; bank 32 is saved to the floppy, 33 is emptied again and then filled from that file.
// Type 1 selects the engine library, whose banks 32 and 33 are U1 and U2.
TEST_F(BankMedia, CopyRenameClearAndTheFloppyChangeTheFramesLibrary)
{
    Sync();
    ASSERT_EQ(BankName(1, 32), "Engine bank 32");
    ASSERT_TRUE(HoldsPresets(1, 33));
    const struct {
        const char* name;
        FrameBankCommands::Request request;
        const char* event;
        std::function<void()> check;
    } steps[] = {
        {"clear U2", FrameBankCommands::Clear(33), "bank-clear 1:33",
         [&] {
             EXPECT_FALSE(HoldsPresets(1, 33));
             EXPECT_TRUE(HoldsPresets(1, 32));
         }},
        {"copy U1 onto U2", FrameBankCommands::Copy(32, 33), "bank-copy 1:32->33", [&] { EXPECT_TRUE(HoldsPresets(1, 33)); }},
        {"rename U2", FrameBankCommands::Rename(33, "Live Set"), "bank-rename 1:33 Live Set",
         [&] {
             EXPECT_EQ(BankName(1, 33), "Live Set");
             EXPECT_EQ(BankName(1, 32), "Engine bank 32");
         }},
        {"U1 to the floppy", FrameBankCommands::ToFloppy(32, "SHOW_1", 1), "bank-to-floppy 1:32 SHOW_1.CNP",
         [&] { EXPECT_NE(m_sim.Command("disk-list 0").find("SHOW_1.CNP"), std::string::npos); }},
        {"clear U2 again", FrameBankCommands::Clear(33), "bank-clear 1:33", [&] { EXPECT_FALSE(HoldsPresets(1, 33)); }},
        {"the floppy file into U2", FrameBankCommands::FromFloppy(33, "SHOW_1", 1), "floppy-to-bank SHOW_1.CNP 1:33",
         [&] { EXPECT_TRUE(HoldsPresets(1, 33)); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The same clear occurs twice in the chain, so its event is counted relative to what was
        // logged before the step.
        const int seen = Events(step.event);
        EXPECT_EQ(Run(step.request, 1), 0);
        EXPECT_EQ(Events(step.event), seen + 1);
        step.check();
    }
}

TEST_F(BankMedia, AFailedCommandReportsItsCodeAndChangesNothing)
{
    Sync();
    // The control text, when there is one, prepares the simulator for the failure; the copy onto
    // bank 1 needs none because the frame refuses it by itself.
    const struct {
        const char* name;
        const char* control;
        FrameBankCommands::Request request;
        int code;
    } cases[] = {
        {"copy onto a factory bank", "", FrameBankCommands::Copy(32, 1), 2},
        {"write-protected floppy", "disk-protect on", FrameBankCommands::ToFloppy(32, "X", 1), 7},
        {"a forced result", "media-fail 10 8 once", FrameBankCommands::Clear(33), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.control) {
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the reply begins with "OK".
            ASSERT_EQ(m_sim.Command(c.control).rfind("OK", 0), 0u);
        }
        EXPECT_EQ(Run(c.request, 1), c.code);
        // Bank 33 would be empty if the failed clear had taken effect, and bank 1 is the factory
        // bank the copy was aimed at.
        EXPECT_TRUE(HoldsPresets(1, 33));
        EXPECT_TRUE(HoldsPresets(1, 1));
    }
    // The refused floppy transfer must not have left its file on the disk.
    EXPECT_EQ(m_sim.Command("disk-list 0").find("X.CNP"), std::string::npos);
}

}  // namespace

}  // namespace LibraryBankMediaLinkTestLocal

#pragma once
// The units' version pages, and their other system pages, on one fixture: a "VersionInfo.txt" of
// the test's own (the date, then `lines`), the unit's ball in a 660 x 730 root, and its status
// words set as the link stores them.
#include "comm/sync/SyncBaseTask.h"
#include "device/avocet/AvocetVersionPage.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/widgets/DialogBall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace unitversion {

class VersionHost : public devtest::FakeDeviceHost {
public:
    std::string GetVersionInfoPath() override { return path; }
    std::string GetApplicationVersion() override { return "1.0.2"; }
    std::string path;
};

template <class Ball>
class VersionPageFixture : public KitTest {
protected:
    VersionPageFixture(const char* deviceName, const char* lines) : m_lines(lines), ball{0, deviceName} {}
    void SetUp() override
    {
        KitTest::SetUp();
        host.path = dir.File("VersionInfo.txt");
        std::ofstream(host.path) << "DATE 2026.05.04\r\n" << m_lines;
        root.Resize(660, 730);
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
    }
    void TearDown() override
    {
        ball.Shutdown();
        KitTest::TearDown();
    }
    void System(int32_t id, int32_t value)
    {
        SyncBaseTask* task = ball.GetSyncTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, id, value);
    }

    // The dialog's lines joined as the page wrote them.
    static std::string TextOf(const DialogBall& dialog)
    {
        std::string text;
        for (int32_t n = 0; n < dialog.LineCount(); ++n)
            text += (n ? "\n" : "") + dialog.Line(n);
        return text;
    }
    static void PressDialogButton(AvocetVersionPage& page, int32_t id)
    {
        UiBall* button = nullptr;
        for (int32_t i = 0; i < page.Dialog().ButtonCount(); ++i)
            if (page.Dialog().Button(i) && page.Dialog().Button(i)->GetId() == id)
                button = page.Dialog().Button(i);
        ASSERT_NE(button, nullptr) << id;
        page.Notify(NOTIFY_ACTIVATED, button, 0);
    }
    // "Reset to Defaults" of a unit that keeps its user presets: its question; Yes writes 1 to
    // `word` (never to `otherWord`, the other families' reset) and asks for a reboot; No leaves both
    // words and unlatches the button; `word` reported set latches it.
    void ExpectPresetsKeptReset(AvocetVersionPage& page, int32_t word, int32_t otherWord)
    {
        const struct { const char* name; int32_t answer; int32_t reset; const char* after; } cases[] = {
            {"No", DialogBall::ID_NO, 0, nullptr},
            {"Yes", DialogBall::ID_YES, 1, AvocetVersionPage::PRESETS_KEPT_DONE},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            page.ResetButton().SetSelected(true);
            page.Notify(NOTIFY_ACTIVATED, &page.ResetButton(), 0);
            EXPECT_EQ(TextOf(page.Dialog()),
                      "Immediate Reset of\nSystem, Studio and Project settings,\nonly preserving User Presets?\n\nNote: "
                      "Network settings might need\nre-entering.");
            PressDialogButton(page, c.answer);
            EXPECT_EQ(ball.GetParamValue(0, 1, word), c.reset);
            EXPECT_EQ(ball.GetParamValue(0, 1, otherWord), 0);
            if (c.after) {
                EXPECT_EQ(TextOf(page.Dialog()),
                          "This device has been reset to\nfactory defaults.\n\nPlease reboot hardware before\ncontinuing.");
                PressDialogButton(page, DialogBall::ID_OK);
            } else {
                EXPECT_FALSE(page.ResetButton().IsSelected());
                EXPECT_EQ(page.Dialog().GetParent(), nullptr);
            }
        }
        System(word, 1);
        ball.DistributeChangedParams();
        EXPECT_TRUE(page.ResetButton().IsSelected());
    }

    const char* m_lines;
    testpaths::TempDir dir;
    VersionHost host;
    Ball ball;
};

}  // namespace unitversion

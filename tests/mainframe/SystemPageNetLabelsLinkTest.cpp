// The writes of the labels and net pages on the wire of a simulated frame (tests/sim/frame.py),
// checked against the simulator's record of what the program wrote.
#include "mainframe/SystemPageLabelsPage.h"
#include "mainframe/SystemPageNetPage.h"
#include "tests/mainframe/FrameLinkFixture.h"

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageNetLabelsLinkTestLocal {

using namespace framelink;

namespace {

class PagesOnTheWire : public FrameSimLink {
protected:
    // The characters the frame recorded for ids 0..count-1 of (type, group), up to the first 0.
    std::string WrittenText(int type, int group, int count)
    {
        std::string text;
        for (int id = 0; id < count; ++id) {
            const std::string reply =
                m_sim.Command("get " + std::to_string(type) + " " + std::to_string(group) + " " + std::to_string(id));
            const size_t at = reply.find("value=");
            if (at == std::string::npos)
                return text + "?";
            const int value = std::stoi(reply.substr(at + 6));
            if (value == 0)
                break;
            text += static_cast<char>(value);
        }
        return text;
    }
};

TEST_F(PagesOnTheWire, LabelsAndTheIdentifierReachTheFrameAsParameterStrings)
{
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    using LabelsPage = SystemPage::IOPage::LabelsPage;
    using NetPage = SystemPage::MainPage::NetPage;
    const struct {
        const char* name;
        uint8_t group;
        int32_t lastId;
        const char* text;
    } cases[] = {
        {"output 1", LabelsPage::FIRST_OUTPUT_GROUP, LabelsPage::LABEL_LAST_ID, "Main Left"},
        {"input 1", LabelsPage::FIRST_INPUT_GROUP, LabelsPage::LABEL_LAST_ID, "Vocal L"},
        {"input 16", LabelsPage::FIRST_INPUT_GROUP + 15, LabelsPage::LABEL_LAST_ID, "Talkback"},
        {"output 16, twenty characters", LabelsPage::FIRST_OUTPUT_GROUP + 15, LabelsPage::LABEL_LAST_ID,
         "ABCDEFGHIJKLMNOPQRST"},
        {"network identifier", NetPage::GLOBAL_GROUP, NetPage::IDENTIFIER_LAST_ID, "Studio B Frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_task->SetParamString(6, c.group, 0, c.lastId, c.text);
        for (int i = 0; i < 20; ++i)
            Pass();
        m_sim.Settle();
        const std::string written = WrittenText(6, c.group, c.lastId + 1);
        EXPECT_EQ(written, c.text);
        if (written != c.text)
            for (const std::string& line : m_sim.LogLines())
                if (line.find("write 6:") != std::string::npos || line.find("outside") != std::string::npos)
                    ADD_FAILURE() << line;
    }
}

}  // namespace

}  // namespace SystemPageNetLabelsLinkTestLocal

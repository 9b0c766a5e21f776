#pragma once
#include "device/avocet/AvocetLibraryBasePage.h"
#include "device/avocet/AvocetPresetHeader.h"

#include <cstdint>
#include <string>

// A Heron preset page (Recall, Store, Delete): the recall with its wait for the unit's answer, run
// from the tick (RECALL_POLLS x RECALL_POLL_MS), the questions before a store over a user preset
// and before a delete, and the keyboards for the current preset's name, comment and group.
// UI thread only.
class HeronLibraryBasePage : public AvocetLibraryBasePage {
public:
    static constexpr int RECALL_POLLS = 100;
    static constexpr uint32_t RECALL_POLL_MS = 100;
    static constexpr int32_t NAME_CHARS = 31, COMMENT_CHARS = 63, GROUP_CHARS = 31;
    static constexpr int32_t TEXT_PARAMS = 16;   // the current preset's text: 64 bytes, 4 per id

    void OnAction(const AvocetPresetHeader& header) override;
    void OnEditButton(int32_t id) override;
    void OnNameEntered(int32_t user, const std::string& text) override;
    void OnAnswer(int32_t button) override;
    bool Tick(uint32_t count, uint32_t now) override;

    bool IsWaitingForRecall() const { return m_recallPolls >= 0; }

    // The library kind's names: 0 for titles and questions ("Engine 1"), 1 for running text ("engine").
    static const char* KindName(int form, int kind);
    // The first id of library kind `kind`'s current preset text (group 0); -1 for the system kind.
    static int32_t TextFirstId(int kind);

private:
    void Command(int id, int command);

    AvocetPresetHeader m_target;
    int m_pendingCommand = 0;          // 1 store, 2 delete: asked, carried out on Yes
    int m_recallPolls = -1;            // polls left of the recall's wait; -1: none
    uint32_t m_recallCount = 0;        // the task's reply count when the recall went out
    uint32_t m_lastPoll = 0;
    bool m_pollStarted = false;
    std::string m_comment;
};

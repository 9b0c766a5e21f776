#pragma once
#include "device/avocet/AvocetLibraryBasePage.h"
#include "device/avocet/AvocetPresetHeader.h"

#include <array>
#include <cstdint>
#include <string>

// The texts and rules by which a unit family's preset pages differ.
struct AvocetPresetWords {
    static constexpr int KINDS = 7;   // system, scene, routing, engines 1..4
    // A preset kind's current name or comment in the unit's edit buffer: `count` text parameters of
    // `group` from `first`, in preset type `type` (-1: the kind's own); a count of 0 is none.
    struct TextRange {
        uint8_t group = 0;
        int32_t first = -1;
        int32_t count = 0;
        int type = -1;
    };
    // The unit's answer RATE_REFUSED to a recall of kind `kind` it cannot load at its raised sample
    // rate: `text` is shown, followed by one line per speaker set the answer names with a
    // configuration byte other than 0, the configuration named by `setName` (none without it).
    // Without a text the answer is a refusal like any other.
    struct RateRefusal {
        int kind = -1;
        const char* text = nullptr;
        const char* (*setName)(int32_t configuration) = nullptr;
    };
    const char* logName;                          // the class its log lines name
    std::array<const char*, KINDS> titles;        // in keypad labels: "Current %s Name"
    std::array<const char*, KINDS> words;         // in the recall's warning
    std::array<const char*, KINDS> questions;     // in the store and delete questions
    std::array<TextRange, KINDS> names;
    std::array<TextRange, KINDS> comments;
    // The keypads start from the unit's current name and comment and the selected group's name;
    // the group rename names the selected group of the listed bank. Otherwise they start from the
    // last preset acted on and the rename names its preset number in the user bank.
    bool currentTexts = false;
    // Shown again, an engine kind becomes the kind of the device's current engine.
    bool kindFollowsEngine = false;
    // The no-answer warning names the device's type ("Plover") rather than its name.
    bool warnsTypeName = false;
    // An accepted name shows in the "Current:" field at once, uncut, before it goes to the unit.
    bool namesShownAtOnce = false;
    // Bit k: a loaded preset of kind k re-evaluates every fader.
    uint32_t loadMovesFaders = 0;
    RateRefusal rateRefusal = {};
};

// A unit's preset page (Recall, Store, Delete) on the shared lists: the recall with its wait for
// the unit's answer, run from the tick (RECALL_POLLS x RECALL_POLL_MS) so the window keeps
// answering, the questions before a store over a user preset and before a delete, and the
// keyboards for the current preset's name, comment and group. UI thread only.
class AvocetPresetPage : public AvocetLibraryBasePage {
public:
    static constexpr int RECALL_POLLS = 100;
    static constexpr uint32_t RECALL_POLL_MS = 100;
    static constexpr int32_t NAME_CHARS = 31, COMMENT_CHARS = 63, GROUP_CHARS = 31;
    static constexpr int RATE_REFUSED = 3;   // the unit's answer to a recall it cannot load at its rate
    static constexpr int SPEAKER_SETS = 3;   // configuration bytes 1..3 of a refused recall's answer

    explicit AvocetPresetPage(const AvocetPresetWords& words) : m_words(words) {}

    void OnAction(const AvocetPresetHeader& header) override;
    void OnEditButton(int32_t id) override;
    void OnNameEntered(int32_t user, const std::string& text) override;
    void OnAnswer(int32_t button) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    // With the unit's current texts (AvocetPresetWords::currentTexts): the current name, comment
    // and the selected group's name; the selected preset's name, algorithm and comment mark.
    void ShowPresetInfo() override;
    // The unit's answer `result` to the recall of a preset of kind `kind`: 0 re-evaluates the faders
    // for the kinds the words name; RATE_REFUSED for the words' refused kind shows their message
    // (another kind: nothing); with no such message, and for any other answer, a warning that the
    // preset was not loaded.
    virtual void OnRecallAnswer(int kind, int result);
    // The message for a refused recall whose answer carried `configurations` (speaker sets 1..3).
    std::string RateRefusalText(const std::array<uint8_t, SPEAKER_SETS>& configurations) const;

    const std::string& GetCurrentName() const { return m_currentName; }
    const std::string& GetCurrentComment() const { return m_currentComment; }
    const std::string& GetCurrentGroup() const { return m_currentGroup; }

    bool IsWaitingForRecall() const { return m_recallPolls >= 0; }
    // The "Recalling ... Please wait..." dialog over the device while the recall waits.
    DialogBall& GetBusyDialog() { return m_busy; }
    // Kind `kind`'s word: 0 its title ("Engine 1"), 1 its warning word ("engine"), 2 its question
    // word; "" past the kinds.
    const char* KindName(int form, int kind) const;
    const AvocetPresetWords& Words() const { return m_words; }

protected:
    // Kind `kind`'s text in the unit's edit buffer over `range`; "" for none.
    std::string CurrentText(const AvocetPresetWords::TextRange& range, int kind);
    // "Could not load ... preset." for kind `kind`, logged with the unit's answer.
    void WarnNotLoaded(int kind, int result);

private:
    void Command(int user, int command);
    void EndRecallWait();

    const AvocetPresetWords& m_words;
    AvocetPresetHeader m_target;
    int m_pendingCommand = 0;          // 1 store, 2 delete: asked, carried out on Yes
    int m_recallPolls = -1;            // polls left of the recall's wait; -1: none
    uint32_t m_recallCount = 0;        // the task's reply count when the recall went out
    uint32_t m_lastPoll = 0;
    bool m_pollStarted = false;
    std::string m_comment;
    std::string m_currentName;
    std::string m_currentComment;
    std::string m_currentGroup;
    DialogBall m_busy;
};

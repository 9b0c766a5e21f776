/*
 * Builds a complete device window and connects it to the test task. Create makes the pages and
 * their tabs, shows the first engine and starts the task last; after that a tab's activation comes
 * in through Notify and ShowPage makes that one page active. The preset pages turn a chosen preset
 * into commands on the device's task, called under the task's mutex, with a question in between
 * where something would be lost. Which page asks or acts depends on its kind, as one class serves
 * Recall, Store and Delete.
 */
#pragma once
// The Avocet test family as a whole unit, the way a family lays one out: the status bar with the
// unit's name and the clock, two engine pages ("E1" with an editor of the gain, mode and bypass
// fields built from a page table, "E2" with the placeholder editor), and the library with the
// Recall, Store and Delete pages and the Bank page. The preset pages' actions recall, store under
// a typed name and delete presets of the unit's bank 0; store over a used preset and delete ask
// first. A routing page shows a diagram of eight inputs with a few routes. The record takes the Heron family's place for tests that bring it (FamilyTable::Replace).
#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetEnginePage.h"
#include "device/avocet/AvocetLibraryBasePage.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "device/pages/PageBuilder.h"
#include "platform/posix/Mutex.h"
#include "tests/device/avocet/TestAvocetBall.h"
#include "tests/device/avocet/TestAvocetRouting.h"
#include "ui/ThemeWords.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace devtest {

constexpr PagePlace kUnitEngineFields[] = {
    Field({10, 10, AVOCET_FIELD_WIDTH}, TestAvocetTask::A_GAIN),
    Field({10, 65, AVOCET_FIELD_WIDTH}, TestAvocetTask::A_MODE),
    Field({10, 120, AVOCET_FIELD_WIDTH}, TestAvocetTask::A_BYPASS),
};
// A bad placement stops the build rather than showing up when the page is opened.
static_assert(CheckPagePlaces(kUnitEngineFields));

// The editor of engine 0: the unit's fields, from the table above.
class TestUnitEditor : public AlgoBall {
public:
    explicit TestUnitEditor(int32_t engine) : AlgoBall(engine, TestAvocetTask::TYPE, TestAvocetTask::GROUP) {}

    bool Attach(UiBall* parent) override
    {
        // The fields are built even when the base reports failure, and both results count. Without
        // a device the group passed on is null.
        const bool ok = AlgoBall::Attach(parent);
        DeviceBaseBall* device = GetDevice();
        ParamGroupBase* group = device ? device->GetParamGroup(TestAvocetTask::TYPE, TestAvocetTask::GROUP) : nullptr;
        return BuildPage(this, group, kUnitEngineFields) && ok;
    }
};

// Recall, Store and Delete of the test unit.
class TestUnitPresetPage : public AvocetLibraryBasePage {
public:
    static constexpr int32_t NAME_CHARS = 16;

    // Handles the chosen preset according to the page's kind. The header is copied because
    // OnAnswer gets only a button and must still know which preset was meant.
    void OnAction(const AvocetPresetHeader& header) override
    {
        m_target = header;
        const int type = header.m_presetType;
        const char* typeName = AvocetPresetTypeNames::Get(1, type);
        char text[200];
        switch (GetKind()) {
        case Kind::RECALL:
            // The task gets 1 for a user bank and 0 for a factory bank in place of the bank
            // number, then command 0, recall.
            Command(header.m_bankNumber >= AvocetBankInfo::USER_BANK_BASE ? 1 : 0, 0);
            break;
        case Kind::STORE:
            // A free place holds nothing to overwrite, so it is stored to without a question.
            if (header.m_used == 0) {
                Store();
                break;
            }
            // Places are shown in rows of eight counted from 1: preset number 10 gives 10 / 8 + 1
            // = 2 and 10 % 8 + 1 = 3, so U2-3.
            std::snprintf(text, sizeof text, "Store %s preset overwriting old user preset:\nU%d-%d  %s\n\nAre you sure?",
                          typeName, header.m_presetNumber / 8 + 1, header.m_presetNumber % 8 + 1,
                          header.m_name.c_str());
            // Set before Ask, so that an answer arriving while Ask still runs would be accepted.
            m_asked = true;
            Ask(text);
            break;
        case Kind::DELETE:
            // An unused place has nothing to delete, so neither a question nor a command follows.
            if (header.m_used == 0)
                break;
            std::snprintf(text, sizeof text, "Delete %s user preset:\nU%d-%d  %s\n\nAre you sure?", typeName,
                          header.m_presetNumber / 8 + 1, header.m_presetNumber % 8 + 1, header.m_name.c_str());
            m_asked = true;
            Ask(text);
            break;
        }
    }

    void OnEditButton(int32_t id) override
    {
        // The device is needed for the label, which names its current library preset type.
        if (id != ID_NAME || !GetDevice())
            return;
        char label[60];
        std::snprintf(label, sizeof label, "Current %s Name",
                      AvocetPresetTypeNames::Get(0, GetDevice()->GetLibraryPresetType()));
        OpenNameEntry(id, label, m_newName, NAME_CHARS);
    }

    void OnNameEntered(int32_t user, const std::string& text) override
    {
        // The name is only kept here; it reaches the unit with the next store.
        if (user == ID_NAME)
            m_newName = text;
    }

    // Carries out the store or delete that was asked about. The flag is cleared first, so one
    // question allows one action, and an answer without a pending question, or any button but Yes,
    // changes nothing.
    void OnAnswer(int32_t button) override
    {
        const bool asked = m_asked;
        m_asked = false;
        if (!asked || button != DialogBall::ID_YES)
            return;
        if (GetKind() == Kind::STORE)
            Store();
        else if (GetKind() == Kind::DELETE)
            Command(1, 2);
    }

    const std::string& NewName() const { return m_newName; }

private:
    // Stores to the user bank, then names the same preset number in a second command. With no name
    // typed, only the store is sent.
    void Store()
    {
        Command(1, 1);
        if (m_newName.empty())
            return;
        if (AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr) {
            // Command has released the mutex by now, so it is taken afresh for this call and not
            // held across both.
            Mutex::Key key(task->GetMutex());
            task->UIBankCommand(0, m_target.m_presetType, m_target.m_presetNumber, 3, m_newName.c_str());
        }
    }
    // Sends command 0 (recall), 1 (store) or 2 (delete) for the preset in m_target. Without a
    // device or a task it does nothing and reports nothing.
    void Command(int id, int command)
    {
        if (AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr) {
            Mutex::Key key(task->GetMutex());
            task->UIPresetCommand(m_target.m_presetType, id, m_target.m_presetNumber, command);
        }
    }

    AvocetPresetHeader m_target;
    // Not cleared by a store, so later stores use the same name until another is entered.
    std::string m_newName;
    bool m_asked = false;
};

// Declared ahead because the record below needs its address, while its body needs the ball class,
// which in turn uses the record.
DeviceBaseBall* MakeTestAvocetUnit(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name,
                                   int32_t type);

constexpr const char* const kAvocetUnitTags[] = {"Heron_"};

// The parameter groups are shared with TestAvocetBall, but the page table is empty: this unit
// makes its pages in Create.
constexpr FamilyRecord kTestAvocetUnitFamily = {
    DEVICE_HERON, "Heron", kAvocetUnitTags, 0, &MakeTestAvocetUnit, kAvocetGroups, {}, {},
};

class TestAvocetUnitBall : public AvocetDevice {
public:
    // Engine pages take ID_ENGINE_0 plus the engine number, here 2000 and 2001. Notify and
    // ShowPage tell pages apart by these ids, so the ranges must not overlap.
    enum : int32_t { ID_ENGINE_0 = 2000, ID_LIBRARY = 2100, ID_ROUTING = 2200 };
    static constexpr int32_t ROUTING_INPUTS = 8;
    static constexpr int32_t ENGINES = 2;
    static constexpr int32_t PAGE_TOP = 62;
    static constexpr int32_t TAB_Y = 4;
    static constexpr int32_t ENGINE_TAB_STEP = 56;
    static constexpr int32_t LIBRARY_TAB_STEP = 76;

    TestAvocetUnitBall(int32_t slot, const char* name, int32_t hardwareMode)
        : AvocetDevice(DEVICE_HERON, slot, name), m_hardwareMode(hardwareMode)
    {
        SetTypeName("Test Unit");
    }
    // Shut down here, while the pages and other members still exist; they are gone before the
    // base's destructor runs.
    ~TestAvocetUnitBall() override { Shutdown(); }

    uint8_t GetLibraryButtonType2() override { return 1; }
    uint8_t GetLibraryButtonType3() override { return 2; }
    uint8_t GetLastPresetType() override { return 2; }
    int32_t GetSelectedGroup() override { return m_group; }
    void SetSelectedGroup(int32_t group) override { m_group = group; }
    uint16_t GetSelectedPreset() override { return m_preset; }
    void SetSelectedPreset(uint16_t preset) override { m_preset = preset; }
    int32_t GetSelectedBank() override { return AvocetBankInfo::USER_BANK_BASE; }
    int32_t GetEngineCount() override { return ENGINES; }
    AlgoBall* GetEditor(int32_t engine) override
    {
        // An engine outside 0 and 1 has no editor and gives null.
        return engine >= 0 && engine < ENGINES ? m_engines[static_cast<size_t>(engine)].GetEditor() : nullptr;
    }

    // The hardware mode as the host runs: the desktop, a first-generation controller or the second.
    static int32_t HostHardwareMode()
    {
        DeviceHost* host = DeviceHost::Get();
        if (!host || !host->IsControllerMode())
            return 0;
        return host->IsGen2Mode() ? 2 : 1;
    }

    bool Create(UiBall* root)
    {
        // Nothing below can be built without these two. Later failures are gathered in ok instead,
        // and the remaining parts are still made.
        if (!DeviceBaseBall::Create(root) || !BuildFamily(kTestAvocetUnitFamily))
            return false;
        const UiRect pages(0, PAGE_TOP, Width(), Height() - FADER_ROW_HEIGHT - 2);
        bool ok = CreateStatusBar(Width(), pages.Height());
        ShowFittedText(GetSlotName().c_str());
        // Tabs are laid from the right edge leftwards, which is why the loop runs backwards. At a
        // width of 640, E2 stands at 584, E1 at 528, the library at 452 and routing at 376.
        int32_t x = Width();
        for (int32_t e = ENGINES - 1; e >= 0; --e) {
            x -= ENGINE_TAB_STEP;
            AvocetEnginePage& page = m_engines[static_cast<size_t>(e)];
            const char* tab = e == 0 ? "E1" : "E2";
            ok = page.AddEnginePage(ID_ENGINE_0 + e, tab, x, TAB_Y, pages, this, e) && ok;
            ok = page.CreateEditPage(tab) && ok;
            std::unique_ptr<AlgoBall> editor;
            if (e == 0)
                editor = std::make_unique<TestUnitEditor>(e);
            else
                editor = std::make_unique<AvocetAlgoNoneBall>(e);
            // The page takes ownership of the editor, after the page and its edit page have been
            // made.
            ok = page.SetEditor(std::move(editor)) && ok;
        }
        x -= LIBRARY_TAB_STEP;
        // The order is Recall, Store, Delete, Bank; the library takes ownership of the four pages
        // before it is created.
        m_library.SetSubPages(std::make_unique<TestUnitPresetPage>(), std::make_unique<TestUnitPresetPage>(),
                              std::make_unique<TestUnitPresetPage>(), std::make_unique<TestAvocetBankPage>());
        ok = m_library.Create(ID_LIBRARY, x, TAB_Y, SKIN_TAB, pages, this, m_hardwareMode) && ok;
        x -= LIBRARY_TAB_STEP;
        ok = m_routing.Create(this, ROUTING_INPUTS, ID_ROUTING, x, TAB_Y) && ok;
        ok = CreateFaderSelector(pages) && ok;
        const int32_t engineSource = ROUTING_INPUTS + 1;   // engine 0, output 0
        // Source 9 + 17 = 26 is one past the third engine's first number, 25, so the last route
        // starts from an engine this two-engine unit has no page for.
        m_routing.engineRoutes = {{0, 0, 1, 0}, {0, 1, 2, 1}, {1, 0, ROUTING_INPUTS, 0}, {0, 3, engineSource + 17, 0}};
        m_routing.outputRoutes = {{engineSource, 0, 1}, {engineSource + 9, 3, 0}, {3, 6, 1}, {0, 7, 1}};
        // Comes after the pages and the fader selector, since it switches all of them.
        ShowPage(ID_ENGINE_0);
        auto task = std::make_unique<TestAvocetTask>(this);
        // Must be set before the task starts: its first synchronisation then asks for the banks
        // that the library lists.
        task->askBanks.store(true);
        // The plain pointer is taken before the move below empties the unique_ptr.
        m_task = task.get();
        return StartSyncTask(std::move(task)) && ok;
    }

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // Only this unit's own tabs are handled here and end with true; other notifications, and
        // those without a sender, go on to the base.
        if (code == NOTIFY_ACTIVATED && sender) {
            const int32_t id = sender->GetId();
            if ((id >= ID_ENGINE_0 && id < ID_ENGINE_0 + ENGINES) || id == ID_LIBRARY || id == ID_ROUTING) {
                ShowPage(id);
                return true;
            }
        }
        return AvocetDevice::Notify(code, sender, argument);
    }

    // Shows the engine page (ID_ENGINE_0 + engine, which also selects the engine) or the library.
    void ShowPage(int32_t id)
    {
        // Everything is switched off first, so exactly one page is active afterwards whichever was
        // shown before.
        m_library.SetActive(false);
        m_routing.SetActive(false);
        for (AvocetEnginePage& page : m_engines)
            page.SetActive(false);
        SetFaderSelectorVisible(id != ID_LIBRARY && id != ID_ROUTING);
        if (id == ID_LIBRARY) {
            m_library.SetActive(true);
            return;
        }
        if (id == ID_ROUTING) {
            m_routing.SetActive(true);
            return;
        }
        // Any id other than the library's or routing's is taken as an engine id without a check,
        // so callers must pass a valid one. The page shown follows the engine the base reports as
        // selected.
        SelectEngine(id - ID_ENGINE_0);
        m_engines[static_cast<size_t>(GetSelectedEngine())].SetActive(true);
    }

    TestAvocetTask* Task() const { return m_task; }
    AvocetLibraryPage& Library() { return m_library; }
    // The index is not checked; it must be 0 or 1.
    AvocetEnginePage& Engine(int32_t e) { return m_engines[static_cast<size_t>(e)]; }

private:
    std::array<AvocetEnginePage, ENGINES> m_engines;
    AvocetLibraryPage m_library;
    TestRoutingPage m_routing;
    // Null until Create has made the task.
    TestAvocetTask* m_task = nullptr;   // owned by the base
    int32_t m_hardwareMode;
    int32_t m_group = 0;
    uint16_t m_preset = 0;
};

// On success the caller receives the ball as a plain pointer. If Create fails, the half-built ball
// is destroyed here and the result is null.
inline DeviceBaseBall* MakeTestAvocetUnit(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<TestAvocetUnitBall>(slot, name, TestAvocetUnitBall::HostHardwareMode());
    return ball->Create(parent) ? ball.release() : nullptr;
}

}  // namespace devtest

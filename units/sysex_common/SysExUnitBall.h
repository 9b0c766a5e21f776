#pragma once
#include "device/DeviceBaseBall.h"
#include "device/widgets/ClockDisplay.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AlgoBall;
class FlipPageBall;
class SysExUnitTask;

// The device ball body of the System-Exclusive units: the header with the fitted name, the clock
// and the page tabs, the fader row, the dialog pass that follows the unit's link, transfers and
// synchronisation, the distribution of the task's changes, the recall events, the status levels
// and the library selection. A family makes its pages and its monitor and names its event kinds
// (Wren and Gannet: system and engine; Finch and Egret: engine alone). UI thread only.
class SysExUnitBall : public DeviceBaseBall {
public:
    static constexpr int32_t HEADER_HEIGHT = 60;
    static constexpr int32_t PAGE_TOP = 62;
    static constexpr int32_t ID_LIBRARY = 1000;
    static constexpr int32_t ID_SYSTEM = 1001;
    static constexpr int32_t ID_ENGINE = 1002;
    static constexpr int32_t ID_FIRST_FADER = FaderField::FIRST_ID;
    static constexpr int32_t NAME_IDS = 32;          // ids 0..31 of a general group: the preset name
    static constexpr int32_t LEVEL_SCALE = 2000;
    static constexpr int ERROR_KIND = 6;              // meter kinds of the error and warning levels
    static constexpr int WARNING_KIND = 7;
    static constexpr int32_t HIGHEST_PRESET = 16383;  // larger numbers wrap in the 14-bit field
    static constexpr int PRESET_TYPES = 2;
    static constexpr int BANKS = 128;
    static constexpr int METER_ROWS = 4;

    // `kinds` names the recall-event kinds from 0; it outlives the ball.
    SysExUnitBall(int32_t deviceType, int32_t slotIndex, const char* slotName, std::span<const char* const> kinds);
    ~SysExUnitBall() override;

    // Places the ball under the root (hidden), builds the family's groups, starts the task, and lays
    // out the header, the name text, the clock and the fader row; the family then adds its pages in
    // GetPageRect.
    bool CreateFrame(UiBall* root, const FamilyRecord& family, std::unique_ptr<SysExUnitTask> task);
    // Activates the top page `id` (1000 library, 1001 system, 1002 engine); a shown page stays.
    void ShowPage(int32_t id);
    // The name in the largest bold font from 16 to 11 points that fits the box, else cut in 10.
    void UpdateNameText();
    // Moves the message dialog along the link, the transfer and the synchronisation.
    void CheckDialogMode();

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    const char* GetAlgorithmName(int32_t) override { return nullptr; }
    uint32_t GetEngineChangeStamp(uint8_t presetType) override;
    std::string GetEventFieldText(const RecallEvent& event, int column) override;
    int32_t StepEventKind(int32_t kind, int32_t step) override;
    int32_t StepEventBank(int32_t kind, int32_t number, int32_t step) override;
    int32_t StepEventNumber(int32_t kind, int32_t number, int32_t step) override;
    void ExecuteEvent(const RecallEvent& event) override;
    void ChaseEvents(EventRKey* key, Timecode time) override;
    bool IsEventReady() override;
    int32_t GetErrorLevel() override;
    int32_t GetWarningLevel() override;
    void CreateMonitor(UiBall* parent) override;
    void DistributeChangedParams() override;
    void SetUserFaderParam(AlgoBall* editor, int fader, int32_t id) override;
    // The fader's user assignment (engine general 34 + fader) where the editor's group has that id.
    void GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address) override;
    void GetFaderParam(int fader, FaderAssignment& assignment) override;

    // The family's parts.
    virtual FlipPageBall* GetTopPage(int32_t id) = 0;
    virtual AlgoBall* GetEditor() { return nullptr; }
    virtual std::unique_ptr<UiBall> MakeMonitor(UiBall* parent) = 0;

    // The selection of the library pages, per preset type and bank; kept while the program runs.
    int32_t GetSelectedBank() const;
    void SetSelectedBank(int32_t bank);
    int32_t GetSelectedPreset() const;
    void SetSelectedPreset(int32_t preset);
    uint8_t m_selectedPresetType = 1;
    uint8_t m_libraryPendingOp = 0;   // the command byte of an engine recall

    // The monitor's meter rows.
    const std::string& GetMeterLabel(int row) const { return m_meterLabels[static_cast<size_t>(row & 3)]; }
    bool IsMeterLabelLit(int row) const { return m_meterLabelLit[static_cast<size_t>(row & 3)]; }
    void SetMeterLabels(const std::array<const char*, METER_ROWS>& labels);

    SysExUnitTask* GetUnitTask() const;
    UiBall* GetMonitor() const { return m_monitor.get(); }
    PanelBall& GetHeader() { return m_header; }
    StaticBall& GetNameText() { return m_nameText; }
    ClockDisplay& GetClock() { return m_clock; }
    UiRect GetPageRect() const { return m_pageRect; }
    int32_t GetPageHeight() const { return m_pageHeight; }

private:
    void DeleteMonitor();
    void UpdateClockShown();
    // "<operation> failed.\n<reason>." as a warning with OK; mode 9.
    void ShowFailure(const std::string& reason);

    std::span<const char* const> m_kinds;
    PanelBall m_header;
    StaticBall m_nameText;
    ClockDisplay m_clock;
    UiRect m_pageRect;
    int32_t m_pageHeight = 0;
    std::unique_ptr<UiBall> m_monitor;
    std::array<uint32_t, PRESET_TYPES> m_changeStamps{};
    uint32_t m_nameStamp = 0;
    std::array<uint8_t, PRESET_TYPES> m_selectedBank{};
    std::array<std::array<int16_t, BANKS>, PRESET_TYPES> m_selectedPreset{};
    std::array<std::string, METER_ROWS> m_meterLabels;
    std::array<bool, METER_ROWS> m_meterLabelLit{true, true, true, true};
    std::vector<ParamAddress> m_walk;   // DistributeChangedParams' buffer, kept for its capacity
};

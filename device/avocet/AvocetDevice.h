#pragma once
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetFaderSelector.h"
#include "device/loudness/GaugeUnitEngines.h"
#include "device/widgets/ClockDisplay.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>
#include <string>

class AlgoBall;
class AvocetSyncTask;

// The device ball of the newer unit families. The families answer the virtual operations below
// from their own tables; the shared pages (engine, library, bank) ask them. UI thread only.
class AvocetDevice : public DeviceBaseBall, public GaugeBase::GaugeUnitEngines {
public:
    static constexpr int32_t STATUS_BAR_HEIGHT = 60;
    static constexpr int32_t PAGE_TOP = STATUS_BAR_HEIGHT + 2;   // the page area's top in the ball
    static constexpr int32_t EDIT_AREA_MARGIN = 184;      // the page area's bottom less this
    static constexpr int LIBRARY_BUTTONS = 8;
    static constexpr uint8_t STORAGE_FACTORY = 0;
    static constexpr uint8_t STORAGE_USER = 1;
    static constexpr uint32_t FADER_SELECTOR_COLOR = 11;
    static constexpr int32_t TITLE_X = 140;      // the title's box, between the host's slot portal and the first tab
    static constexpr int32_t TITLE_Y = 4;
    static constexpr int32_t TITLE_WIDTH = 110;
    static constexpr int32_t TITLE_HEIGHT = 50;
    static constexpr int32_t CLOCK_X = 160;      // under the title, right of the host's slot portal
    static constexpr int32_t CLOCK_Y = 35;
    static constexpr int32_t CLOCK_WIDTH = 75;
    static constexpr int32_t CLOCK_HEIGHT = 25;
    static constexpr int32_t FADER_SELECTOR_WIDTH = 60;
    static constexpr int32_t FADER_SELECTOR_HEIGHT = 120;

    using SnmpViewMaker = std::unique_ptr<SnmpView_DevBase> (*)(AvocetDevice* ball);
    // `makeView` makes the family's status reporter; without it the units' plain one.
    AvocetDevice(int32_t deviceType, int32_t slotIndex, const char* slotName, SnmpViewMaker makeView = nullptr);
    ~AvocetDevice() override;

    // The status bar across the top with the title and the clock; the family calls it after Create.
    // The device name is centred in a box `titleWidth` wide from TITLE_X, which ends before the
    // family's first page tab.
    bool CreateStatusBar(int32_t width, int32_t pageAreaHeight, int32_t titleWidth = TITLE_WIDTH);
    // The fader-group selector at the left edge, its bottom on the bottom of the page area `pages`
    // (the device ball's coordinates). Made after the pages, so that it lies over them.
    bool CreateFaderSelector(const UiRect& pages);

    // DeviceBaseBall.
    const char* GetAlgorithmName(int32_t algorithm) override;
    int32_t StepEventBank(int32_t, int32_t number, int32_t) override { return number; }
    int32_t StepEventNumber(int32_t kind, int32_t number, int32_t step) override;
    void ExecuteEvent(const RecallEvent& event) override;
    void RedrawFaderSelector() override;
    void GetFaderParam(int fader, FaderAssignment& assignment) override;

    // GaugeUnitEngines (with GetEngineCount and GetEditor below): the reset look of the unit's
    // engine pages and the routing page's shortened labels.
    ResetLook GetResetLook(int32_t reset, bool remoteLock, int32_t engine) override;
    std::string FitEngineText(const std::string& text, int32_t width, const Font* font) override;

    // The families' operations, with their neutral base values.
    virtual bool IsChannelEnabled(int channel) { (void)channel; return false; }
    virtual const char* GetChannelLabel(int label) { (void)label; return nullptr; }
    virtual const char* ReadChannelLabel(int label) { (void)label; return nullptr; }
    virtual int32_t GetSelectedBank() { return 0; }
    virtual int32_t GetSelectedGroup() { return 0; }
    virtual uint16_t GetSelectedPreset() { return 0; }
    virtual void SetSelectedGroup(int32_t group) { (void)group; }
    virtual void SetSelectedPreset(uint16_t number) { (void)number; }
    int32_t GetEngineCount() override { return 0; }
    virtual AlgoBall* GetSelectedEditor() { return GetEditor(m_selectedEngine); }
    AlgoBall* GetEditor(int32_t engine) override { (void)engine; return nullptr; }
    virtual void InitChannels() {}
    virtual int32_t GetChannelCount() { return 0; }
    virtual int32_t GetStatusParamId();
    virtual bool HasNewerSoftware() { return false; }
    // The unit runs in its raised sample-rate domain (a loudness log is not available there).
    virtual bool IsHighRate() { return false; }
    // The preset types behind the library's eight preset-type buttons.
    virtual uint8_t GetLibraryButtonType1() { return 0; }
    virtual uint8_t GetLibraryButtonType2() { return 0; }
    virtual uint8_t GetLibraryButtonType3() { return 0; }
    virtual uint8_t GetLibraryButtonType4() { return 0; }
    virtual uint8_t GetLibraryButtonType5() { return 0; }
    virtual uint8_t GetLibraryButtonType6() { return 0; }
    virtual uint8_t GetLibraryButtonType7() { return 0; }
    virtual uint8_t GetLibraryButtonType8() { return 0; }
    virtual uint8_t GetLastPresetType() { return 0; }

    // Shared rules over the operations above.
    // The type of library button 1 to 8; 0 for any other button.
    uint8_t GetLibraryButtonType(int button);
    // The engine a preset type belongs to (button 4's type up to the last type), else -1.
    int32_t GetEngineOfPresetType(int type);
    // The Meter buttons exist only when button 7's type is the last type.
    bool HasMeterButtons() { return GetLibraryButtonType(7) == GetLastPresetType(); }

    // Does nothing for the selected engine or one not below GetEngineCount; otherwise selects it,
    // re-evaluates every fader and redraws the selector.
    void SelectEngine(int32_t engine);
    int32_t GetSelectedEngine() const { return m_selectedEngine; }
    void SetFaderSelectorEnabled(bool on);
    void SetFaderSelectorVisible(bool on);
    AvocetFaderSelector& GetFaderSelector() { return m_faderSelector; }

    int32_t GetEditAreaHeight() const { return m_editAreaHeight; }
    void SetEditAreaHeight(int32_t height) { m_editAreaHeight = height; }
    uint8_t GetLibraryPresetType() const { return m_libraryPresetType; }
    void SetLibraryPresetType(uint8_t type) { m_libraryPresetType = type; }
    uint8_t GetLibraryStorage() const { return m_libraryStorage; }
    void SetLibraryStorage(uint8_t storage) { m_libraryStorage = storage; }

    // Shows the text in the title in the largest of the host's fonts in which it fits.
    void ShowFittedText(const char* text);
    StaticBall& GetTitle() { return m_title; }
    ClockDisplay& GetClock() { return m_clock; }
    PanelBall& GetStatusBar() { return m_statusBar; }
    AvocetSyncTask* GetAvocetTask() const;
    // The address (host order) of the HvMsg control service, 0 without one; SetServiceIp moves the
    // three HvMsg service records to a new address for the connections made after it.
    uint32_t GetControlIp() { return GetHvMsgControlAddress(); }
    void SetServiceIp(uint32_t address) { SetHvMsgServiceAddress(address); }

    // "%d.%d.%d.%d", most significant octet first.
    static std::string FormatIpAddress(uint32_t address);

private:
    PanelBall m_statusBar;
    StaticBall m_title;
    ClockDisplay m_clock;
    AvocetFaderSelector m_faderSelector;
    int32_t m_selectedEngine = 0;
    int32_t m_editAreaHeight = 0;
    uint8_t m_libraryPresetType = 0;
    uint8_t m_libraryStorage = STORAGE_USER;
};

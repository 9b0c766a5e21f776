#pragma once
#include "comm/sync/ParamAddress.h"
#include "ui/UiBall.h"

#include <cstdint>
#include <span>
#include <string>

class ButtonBall;
class DeviceBaseBall;
class EditTextBall;
class Param;
class ParamField;
class ParamGroupBase;

// The base of every algorithm editor: the pages that edit one engine of a device. It attaches
// under the engine's page with widget id 13 and registers with its device ball; it keeps the
// engine's preset name in an editable label, the editor's channel layouts and meter sources, and
// the operator's side of fader assignment: fader-select mode (touching a field assigns it to the
// selected fader of the editor's own table), the fader pages and sub-tables, and the hand-over of
// a touched parameter to the last fader. The fields are read and set by the editors, the device
// balls and the routing pages. UI thread only.
class AlgoBall : public UiBall {
public:
    static constexpr int32_t BALL_ID = 13;
    static constexpr int32_t NAME_LABEL_ID = 200;
    static constexpr int CHANNEL_SETS = 2;   // 0 inputs, 1 outputs
    static constexpr int CHANNELS = 8;

    AlgoBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup);
    ~AlgoBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // The editor operations, in this order.
    // Creates the editor (id 13) filling the parent, not owned, and registers it with the device.
    virtual bool Attach(UiBall* parent);
    virtual int32_t GetNameLastParamId();
    // The parameter of a fader on the current fader page; false when the editor has none.
    virtual bool GetFaderParam(int fader, ParamAddress& address);
    // True when an operator's override belongs to this editor and is active now (may rewrite it).
    virtual bool ValidateFaderParam(ParamAddress& address);

    // Channel layouts of set 0 (inputs) or 1 (outputs); each counts one change of the layouts.
    void SetChannelsMono(int set);
    void SetChannelsStereo(int set);
    void SetChannelsDualStereo(int set);
    void SetChannelsLCR(int set);
    void SetChannels50(int set);
    void SetChannels51(int set);
    void SetChannels60(int set);
    void SetChannels61(int set);   // "L", "R", "C", "LFE", "SL", "SR", "SC"
    void SetChannels8Numbered(int set);
    void SetChannels8Sources(int set);   // "S1" .. "S8"
    void SetChannels2Sources(int set);   // "S1", "S2"
    void SetChannels4Sources(int set);   // "S1" .. "S4"
    void SetChannelsLtRt(int set);       // a matrixed pair: "Lt", "Rt"
    void SetChannels51Stereo(int set);
    void SetChannels51Plus78(int set);
    // Label (i mod 8) of the inputs or the outputs.
    std::string GetInputName(int i) const;
    std::string GetOutputName(int i) const;

    // The engine's preset name: shown in the label (widget id 200), read again whenever the
    // device's engine change stamp moves, written back when the operator edits it.
    void SetNameLabel(EditTextBall* label);
    void SetEnginePanel(UiBall* panel) { m_EnginePanel = panel; }
    void SetFaderButton(ButtonBall* button) { m_FaderButton = button; }
    void SetBypassButton(ButtonBall* button) { m_BypassButton = button; }
    // The device's default assignment of a fader for this editor.
    void GetDefaultFaderParam(int fader, ParamAddress& address);

    // Fader assignment by the operator.
    bool IsFaderSelectMode() const;
    // A field was touched: in fader-select mode it toggles the select fader's user assignment,
    // otherwise its parameter goes on (or comes off) the last fader.
    void PickFaderParam(UiBall* field);
    void SelectFader(int fader, bool force);
    void SetFaderMode(bool on);
    bool SetFaderPage(int page);
    bool SetFaderSubPage(int subPage);
    // After a change of parameter `id` of the editor's own group that moves the other faders:
    // re-evaluates every fader except one that shows `id` itself.
    void UpdateFadersNotShowing(int32_t id);
    // The same for a fader that shows any of `ids`.
    void UpdateFadersNotShowing(std::span<const int32_t> ids);

    DeviceBaseBall* GetDevice();
    // The editor's own parameter group and a value of it, through its device; null and 0 before Attach.
    ParamGroupBase* OwnGroup();
    int32_t OwnValue(int32_t id);

    // The engine.
    int32_t m_EngineIndex;
    uint8_t m_PresetType;
    uint8_t m_ParamGroup;
    uint32_t m_ChangeStamp = 0;           // the device's engine change stamp when the name was read
    EditTextBall* m_NameLabel = nullptr;  // not owned
    UiBall* m_EnginePanel = nullptr;      // the family's per-engine panel
    ButtonBall* m_FaderButton = nullptr;  // latched: fader-select mode
    ButtonBall* m_BypassButton = nullptr; // the engine page's, handed over by the device; not owned
    int32_t m_SelectFader = 0;            // 0..5
    Param* m_SelectedParam = nullptr;     // marked selected by this editor
    int32_t m_FaderPage = 0;              // 0: the device's default assignment
    int32_t m_FaderSubPage = -1;          // -1: none
    bool m_Shown = false;                 // the device was told the editor is shown
    int32_t m_FaderPageCount = 0;

    // Channel layouts; the set count moves on at every layout change (the routing pages compare it).
    uint8_t m_ChannelMask[CHANNEL_SETS] = {};
    std::string m_ChannelLabels[CHANNEL_SETS][CHANNELS];
    int32_t m_ChannelSetCount = 0;

    // Set by the device when the editor registers.
    uint8_t m_NameGroup = 0;              // the preset name's character parameters
    int16_t m_NameFirstId = 0;
    int16_t m_NameLength = 0;
    int16_t m_LevelMeterModule = 0;       // the engine's input and output levels
    int16_t m_DynMeterModule = 0;         // its processing meters (gain reduction, band gains)
    int16_t m_InMeterBase = 0;            // first input-level meter id
    int16_t m_OutMeterBase = 0;           // first output-level meter id
    int16_t m_StatusMeterModule = 0;      // the engine's status meter
    int16_t m_StatusMeterId = 0;

private:
    // Stores a layout: mask and the labels of the given positions (the others empty).
    void SetChannels(int set, uint8_t mask, std::initializer_list<std::pair<int, const char*>> labels);
    void MarkSelected(Param* param);
    // Puts the highlight on (or takes it off) fader field `fader` of the device.
    void HighlightFader(int fader, bool on);
    void UpdateFaderButton();
    void FillNameLabel();
    // Refills the label when the device's engine change stamp moved.
    void CheckNameLabel();
};

// The algorithm editor above a widget (the widget itself included): the first ball with id 13 on
// the parent chain; null when there is none.
AlgoBall* FindAlgoBall(UiBall* ball);

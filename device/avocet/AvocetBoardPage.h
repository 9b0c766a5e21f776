#pragma once
#include "device/avocet/AvocetIoControls.h"
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>
#include <vector>

class AvocetUnitBall;
class ParamField;
class ParamWarnIndicator;

// One board page (SDI or AES) of a Heron's, Plover's or Osprey's I/O page: lock lamp, format or rate, the
// group or pair lamps and the advanced panel with the relay bypass. Showing or refreshing the page
// writes nothing; the unit's words change only on the operator's presses. UI thread only.
class AvocetBoardPage : public FlipPageBall {
public:
    enum : int32_t { ID_AES_ADVANCED = 1000, ID_SDI_ADVANCED = 1001, ID_BYPASS = 1002 };
    // `optionField`: the family shows the "Bypass Option" field in the advanced panel (while the
    // unit has the option, word 58 below 2); without it the option is only read. `io`: where the
    // family keeps its I/O words (the ids below are the four-engine units').
    AvocetBoardPage(int32_t board, bool optionField,
                    const avocet_places::IoNumbering& io = avocet_places::FOUR_ENGINE_IO)
        : m_board(board), m_optionField(optionField), m_io(io)
    {
    }
    ~AvocetBoardPage() override;
    bool CreatePage(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateAdvancedControls();
    // Shows the bypass controls as the unit's words stand; writes nothing.
    void UpdateControls();
    void UpdateInputIndicator();

    int32_t GetBoard() const { return m_board; }
    // The family's id of the board's advanced switch.
    int32_t AdvancedParam() const;
    ButtonBall& AdvancedButton() { return m_advanced; }
    ButtonBall& BypassButton() { return m_bypass; }
    ParamField* OptionField() const { return m_option; }
    ParamWarnIndicator* InputLamp() const { return m_lock; }
    const std::vector<ParamField*>& AdvancedFields() const { return m_fields; }
    int32_t GroupLampCount() const { return m_lampCount; }
    MeterStrip& GroupLamp(int32_t i) { return m_groupLamps[static_cast<size_t>(i) % m_groupLamps.size()]; }
    DialogBall& Dialog() { return m_dialog; }

private:
    // The switch in the four-engine numbering, as Word and Write take their ids.
    int32_t AdvancedWord() const;
    int32_t Word(int32_t id);
    void Write(int32_t id, int32_t value);
    AvocetIoControls::Words ReadWords();

    const int32_t m_board;
    const bool m_optionField;
    const avocet_places::IoNumbering m_io;
    AvocetUnitBall* m_device = nullptr;      // not owned
    ParamWarnIndicator* m_lock = nullptr;   // owned by the panel
    ParamField* m_option = nullptr;         // owned by the panel; null without the option
    std::vector<ParamField*> m_fields;      // owned by the panel
    static constexpr size_t LAMPS_MAX = 8;
    std::array<MeterStrip, LAMPS_MAX> m_groupLamps;
    int32_t m_lampCount = 0;
    std::array<ParamLink, LAMPS_MAX + 2> m_links;   // the page's own: groups or pairs, lock, clock master
    ParamLink m_optionLink;
    ParamLink m_bypassLink;
    ParamLink m_advancedLink;
    ButtonBall m_advanced;
    ButtonBall m_bypass;
    DialogBall m_dialog;
    bool m_asking = false;
};

#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>

// The "I/O" page of the Wren's and the Gannet's engine editors: the input and clock choices and
// the analog and digital levels, parameters 224 to 231 of the editor's group. UI thread only.
class SysExTwinIoPage : public FlipPageBall {
public:
    static constexpr int32_t FIRST_PARAM = 224;
    static constexpr int32_t FIELDS = 8;

    SysExTwinIoPage();
    ~SysExTwinIoPage() override;

    // Adds the page (tab "I/O" at (tabX, tabY)) under `editor` in `rect`.
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor);

    ParamField& Field(int32_t id) { return m_fields[static_cast<size_t>(id - FIRST_PARAM)]; }

private:
    MultibandPanel m_inputs;
    MultibandPanel m_analog;
    MultibandPanel m_digital;
    std::array<ParamField, FIELDS> m_fields;
};

#pragma once
#include "mainframe/SystemPage.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class DeviceBaseBall;

// The "Card" page of the "Main" tab: formats a memory card in the frame (empty preset banks,
// automation lists, DOS file systems) and copies a binary file from the frame's disk drive to a
// card, each after the operator's Yes. Formats and copies run in the frame: through the frame
// task's media commands, or through this frame's disk service. UI thread only; a format through
// the disk service blocks the UI thread until the frame answers.
class SystemPage::MainPage::CardPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_FORMAT = 1000, ID_DUMP = 1001, ID_DOS_AUTO = 1002, ID_AUTO_LISTS = 1003, ID_DOS_1440 = 1004,
        ID_DOS_2000 = 1005
    };
    static constexpr int32_t BUTTONS = 6;
    enum Pending : int16_t { PENDING_NONE = -1, PENDING_FORMAT = 0, PENDING_DUMP = 4 };
    // The size codes of a format through the disk service ("AUTO", "1000", "1440", "2000").
    enum SizeCode : int32_t { SIZE_AUTO = 2, SIZE_1000 = 3, SIZE_1440 = 4, SIZE_2000 = 5 };
    static constexpr uint8_t NO_DISK_SERVICE = 16;   // the disk result "Can't get disk service"

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Formats a card through the frame's own disk service; 0 when it succeeded, else the disk result.
    int32_t FormatViaDiskService(int32_t sizeCode);

    ButtonBall& Button(int32_t id);
    DialogBall& Dialog() { return m_dialog; }
    int16_t PendingOperation() const { return m_pending; }
    bool ViaDiskService() const { return m_viaDisk != 0; }
    int32_t SizeCode() const { return m_sizeCode; }

private:
    void Ask(const char* question);
    void CarryOut();
    // The frame's wait for a media operation; `mark` is the task's operation count before the command.
    void ShowMediaWait(const char* text, uint32_t mark);
    DeviceBaseBall* Device();

    PanelBall m_panel;
    StaticBall m_title;
    std::array<ButtonBall, BUTTONS> m_buttons;   // by id - ID_FORMAT
    DialogBall m_dialog;
    int16_t m_pending = PENDING_NONE;
    int16_t m_viaDisk = 0;
    int32_t m_sizeCode = SIZE_AUTO;
};

#pragma once
#include "device/pages/GpiCalibration.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/UiColor.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/sysex_common/SysExNetPage.h"
#include "units/sysex_common/SysExSystemFrame.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class SysExUnitBall;
class ButtonBall;
class ParamWarnIndicator;

// The System page of the Wren and the Gannet (its texts from the family's record): four sub pages (I/O, Front, Net, Card) behind the tabs of its left
// column and the input and output meters at its right. The I/O page colours its tab by the clock
// status and the System tab follows it. UI thread only.
class SysExTwinSystemPage : public SysExSystemFrame {
public:
    enum : int32_t { ID_IO = 1000, ID_FRONT = 1001, ID_NET = 1002, ID_CARD = 1003 };

    // What a family's page shows: the calibration cover, the Front panels (the first holds the
    // lock code fields when `lockCodes`), the Net version labels and the Card places.
    struct Texts {
        std::span<const PagePlace> calibration;
        std::span<const PagePanel> front;
        bool lockCodes = false;
        SysExNetPage::Look net;
        std::span<const PagePlace> card;
    };
    static const Texts& WrenTexts();
    static const Texts& GannetTexts();

    // Clock preferences, trims, digital output, GPI, and the GPI calibration cover; the unit
    // reports the GPI voltage while the page is shown.
    class IOPage : public FlipPageBall {
    public:
        enum : int32_t {
            ID_CALIBRATE = GpiCalibration::ID_CALIBRATE, ID_SET_LO = GpiCalibration::ID_SET_LO,
            ID_SET_HI = GpiCalibration::ID_SET_HI, ID_OK = GpiCalibration::ID_OK, ID_CLOCK_STATUS = 2,
        };
        static constexpr UiColor NO_LOCK_LAMP = SysExSystemFrame::NO_LOCK_LAMP;

        explicit IOPage(const Texts& texts);
        ~IOPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                        UiBall* parent, SysExUnitBall* device);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // The clock-status lamp and the I/O tab by unit value 66; then the System tab follows.
        void UpdateClockStatusColor();
        bool IsCalibrating() const { return m_calibration.IsShown(this); }
        ParamWarnIndicator* GetClockStatusField() const { return m_clockStatus; }

    private:
        const Texts& m_texts;
        SysExUnitBall* m_device = nullptr;
        GpiCalibration m_calibration;
        ParamLink m_clockLink;
        ParamWarnIndicator* m_clockStatus = nullptr;   // owned by its panel
    };

    // Front-panel configuration with the lock codes, and the yellow LED thresholds.
    class FrontPage : public FlipPageBall {
    public:
        enum : int32_t { ID_LOCK_CODE = 1000, ID_UNLOCK_CODE = 1001 };
        static constexpr const char* MASK = "****";

        explicit FrontPage(const Texts& texts) : m_texts(texts) {}

        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                        UiBall* parent, SysExUnitBall* device);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Exactly four digits 1..8: the code; anything else: -1.
        static int32_t ParseCode(const std::string& text);
        // Both fields from the unit's codes, masked: a code opens the unit's front panel.
        void UpdateCodeTexts();
        EditTextBall& GetLockField() { return m_lock; }
        EditTextBall& GetUnlockField() { return m_unlock; }

    private:
        const Texts& m_texts;
        SysExUnitBall* m_device = nullptr;
        EditTextBall m_lock;
        EditTextBall m_unlock;
    };

    using NetPage = SysExNetPage;

    // The clone-card command with its question.
    class CardPage : public FlipPageBall {
    public:
        enum : int32_t { ID_CLONE = 1000, ID_EXCLUDE = 1001 };
        static constexpr UiColor EXCLUDE_COLOR = 0x0000FF;
        static constexpr const char* OPERATION = "Create clone card";

        explicit CardPage(const Texts& texts) : m_texts(texts) {}

        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                        UiBall* parent, SysExUnitBall* device);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        int16_t GetPendingMode() const { return m_pendingMode; }
        DialogBall& GetDialog() { return m_dialog; }
        ButtonBall* GetExclude() const { return m_exclude; }

    private:
        const Texts& m_texts;
        SysExUnitBall* m_device = nullptr;
        DialogBall m_dialog;
        ButtonBall* m_exclude = nullptr;   // owned by its panel
        int16_t m_pendingMode = -1;
    };

    explicit SysExTwinSystemPage(const Texts& texts);
    ~SysExTwinSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                    SysExUnitBall* device);

    IOPage& IO() { return m_io; }
    FrontPage& Front() { return m_front; }
    NetPage& Net() { return m_net; }
    CardPage& Card() { return m_card; }

private:
    IOPage m_io;
    FrontPage m_front;
    NetPage m_net;
    CardPage m_card;
};

#pragma once
#include "mainframe/SystemPage.h"
#include "platform/posix/UploadWorker.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <atomic>
#include <cstdint>
#include <memory>

class DeviceBaseBall;
class HvcomSWUpload;

// The "Net" page of the "Main" tab: the frame's IP address, subnet mask, gateway and network
// identifier, each address checked and confirmed before its bytes are written, and the reset of
// the frame's network card. UI thread only; the service commands of the reset on a
// second-generation frame run on the page's worker thread.
class SystemPage::MainPage::NetPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_IP = 1000, ID_MASK = 1001, ID_GATEWAY = 1002, ID_IDENTIFIER = 1003, ID_RESET = 1004
    };
    static constexpr uint8_t SYSTEM = 6;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr int32_t IDENTIFIER_LAST_ID = 31;
    static constexpr int32_t IP_FIRST_ID = 32;
    static constexpr int32_t MASK_FIRST_ID = 38;
    static constexpr int32_t GATEWAY_FIRST_ID = 42;
    static constexpr int32_t VERSION_ID = 64;   // major in the high byte

    NetPage();
    ~NetPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    void Refresh();
    void ConfirmIpAddress(const char* text);
    void ConfirmSubnetMask(const char* text);
    void ConfirmGateway(const char* text);

    // Which fields and the reset button the frame's software (major * 100 + minor) and the
    // Ethernet software offer on an edition.
    static bool ShowsSubnetMask(int32_t deviceType, int32_t version);
    static bool ShowsGateway(int32_t deviceType, int32_t version);
    static bool ShowsReset(int32_t deviceType, int32_t version, int32_t ethernetVersion);

    EditTextBall& Field(int32_t id);
    ButtonBall& ResetButton() { return m_reset; }
    DialogBall& Dialog() { return m_dialog; }
    const StaticBall& Explanation() const { return m_lines[0]; }
    int32_t PendingAction() const { return m_pending; }
    // Waits for a running reset of a second-generation frame's network card.
    void StopWork() { m_worker.Wait(); }

private:
    void Confirm(int32_t action, bool valid, const int32_t octets[4], const char* question, const char* invalid);
    void CarryOut();
    void ResetNetCard();
    void CloseUploadService();
    void Ask(const char* text, bool warning, int32_t first, int32_t second);
    DeviceBaseBall* Device();

    PanelBall m_panel;
    StaticBall m_title;
    EditTextBall m_ip;
    EditTextBall m_mask;
    EditTextBall m_gateway;
    EditTextBall m_identifier;
    StaticBall m_lines[3];
    ButtonBall m_reset;
    DialogBall m_dialog;
    std::unique_ptr<HvcomSWUpload> m_upload;
    int32_t m_pending = 0;
    uint8_t m_address[4] = {};
    bool m_activated = false;
    bool m_resetting = false;
    std::atomic<int> m_resetResult{0};   // the worker's: 0 done, 1 unsupported
    UploadWorker m_worker;               // last: joined before the members its job uses go
};

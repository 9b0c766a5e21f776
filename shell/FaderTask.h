#pragma once
#include "comm/port/ComSerialPort.h"
#include "comm/sync/FaderFrame.h"
#include "comm/sync/FaderState.h"
#include "platform/posix/Event.h"
#include "platform/posix/ITask.h"
#include "platform/posix/Mutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

class PortPathSource;

// The controller's fader board on a serial port (9600 baud 8N1, 3-byte messages): asks the board
// for its firmware version, uploads the image the program carries when the board's is older, then
// moves faders on command and reports the board's positions and touches. Only the task's thread
// touches the port; every other thread sees the records and pending settings below, under m_mutex.
// Every time-out reads the replaceable tick clock.
class FaderTask : public ITask {
public:
    enum : int32_t {
        FADER_BOARD_WAITING = 0,
        FADER_BOARD_UPLOADING = 1,
        FADER_BOARD_FAILED = 2,
        FADER_BOARD_RUNNING = 3,
    };

    static constexpr int BAUD = 9600;
    static constexpr int MAX_IMAGE_LENGTH = 12288;
    static constexpr uint32_t OPEN_TIMEOUT_MS = 10000;     // no port for this long: FAILED (still trying)
    static constexpr uint32_t OPEN_RETRY_MS = 1000;
    static constexpr uint32_t SETTLE_MS = 2000;            // after opening, before the first look
    static constexpr uint32_t REPLY_TIMEOUT_MS = 5000;     // version reply or loader entry; upload silence
    static constexpr uint32_t UPLOAD_REST_MS = 1000;       // after an upload, before the version request
    static constexpr uint32_t ECHO_SUPPRESS_MS = 200;      // a commanded motor is still travelling
    static constexpr uint32_t PASS_MS = 10;

    // `port` is the COM number (1 or 3), found through `paths`, which must outlive the task.
    FaderTask(int port, const PortPathSource& paths);
    ~FaderTask() override;   // stops and joins the thread; the thread closes the port

    int Act() override;

    // Any thread. A copy of the firmware (1..MAX_IMAGE_LENGTH bytes) and its version; only the
    // first accepted call counts. False when refused.
    bool SetFirmwareImage(uint8_t major, uint8_t minor, const uint8_t* bytes, int length);
    // Any thread. The board state; while uploading `percent` = bytes sent * 100 / image length.
    int32_t GetUploadState(int& percent);

    // Any thread. False (nothing copied) when no position moved and no touch changed since the last
    // call; otherwise the whole record, after which the moved and touch-changed masks are clear.
    bool GetFaderState(FaderState& out);
    // Any thread. The touched mask (bit i: fader i + 1), as the board last reported it.
    uint8_t GetTouchedMask();
    // Any thread. Moves not yet sent merge: the later position of a fader wins.
    void SetFaderPositions(const FaderFrame& frame);
    // Any thread. Values are limited to 0..127; they are sent once the board runs.
    void SetBrightness(int value);
    void SetTouchEnable(bool on);
    void SetTouchThresholds(int ac, int dc);

    // Set by the thread whenever a pass over the input changed a position or a touch; the
    // synchronisation tasks wait on it and reset it.
    Event& GetFaderEvent() { return m_faderEvent; }
    int GetPort() const { return m_port; }

    // The task's thread (and the fuzz target, on a task never started): one byte from the board. A
    // byte with the top bit set starts a frame; the third byte of a frame completes it.
    void TakeInputByte(uint8_t byte);

private:
    // The rest runs on the task's thread only.
    bool OpenPort();
    void ClosePort();
    void FlushPort();
    bool ReadByte(uint8_t& byte);
    bool WriteBytes(const uint8_t* bytes, int length);
    bool SendMessage(uint8_t command, uint8_t data1, uint8_t data2);

    // Waits `ms` on the tick clock; false when the task is being stopped.
    bool SleepOnClock(uint32_t ms);
    void SetState(int32_t state, uint32_t deadline);
    bool DeadlinePassed() const;
    // Opens the port (FAILED once OPEN_TIMEOUT_MS passed, trying on), then the first version check.
    bool Connect();

    void ParseInput();
    void InterpretFrame();
    void UploadFirmware();
    // Sends the moves and the mask, then records them under the lock.
    void SendFaderPositions(const FaderFrame& frame);
    void SendPendingSettings();
    // Under m_mutex: publishes whether the moved or touch-changed mask is set.
    void PublishChangesLocked();

    const int16_t m_port;
    ComSerialPort m_serial;                           // task thread only
    std::atomic<int32_t> m_state{FADER_BOARD_WAITING};   // written by the task thread only
    uint32_t m_deadline = 0;                          // task thread only; 0 = none
    Mutex m_mutex;

    uint8_t m_receive[3] = {};                        // task thread only
    int m_receiveIndex = 0;                           // task thread only
    bool m_uploadAllowed = true;                      // task thread only; one upload per run
    bool m_passChanged = false;                       // task thread only; this input pass moved or touched
    uint8_t m_boardMajor = 0, m_boardMinor = 0;       // task thread only

    FaderState m_faderState;                          // guarded by m_mutex
    std::atomic<bool> m_changed{false};               // moved or touch-changed mask set; written under m_mutex
    bool m_imageSet = false;                          // guarded by m_mutex, as are the image fields
    uint8_t m_imageMajor = 0, m_imageMinor = 0;
    std::vector<uint8_t> m_image;
    int m_bytesSent = 0;
    FaderFrame m_pending;                             // guarded by m_mutex; mask 0 = nothing pending
    int16_t m_pendingBrightness = -1;                 // guarded by m_mutex, as are the three below; -1 = none
    int16_t m_pendingTouch = -1;
    int16_t m_pendingAc = -1;
    int16_t m_pendingDc = -1;
    uint32_t m_moveStamp[FADER_COUNT] = {};           // guarded by m_mutex: when each fader was last commanded
    uint8_t m_commandedMask = 0;                      // guarded by m_mutex: faders with a move stamp

    Event m_faderEvent;
};

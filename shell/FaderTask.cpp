/*
 * Runs the thread that talks to a fader board over a serial line. After connecting, the board's
 * first byte or its version reply decides whether firmware is uploaded or normal running begins;
 * each pass then reads input, checks the deadline and, when running, sends what is pending. Other
 * threads leave moves and settings in fields under the mutex and collect positions and touches
 * from a shared record, so they do not wait for the line. A lost line leads back to connecting.
 */
#include "shell/FaderTask.h"

#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"

#include <algorithm>

namespace {

// Host to board.
constexpr uint8_t MSG_MOVE_FIRST = 0x87;     // 0x87..0x8C: move fader 1..6
constexpr uint8_t MSG_MOVE_MASK = 0x95;
constexpr uint8_t MSG_BRIGHTNESS = 0x93;
constexpr uint8_t MSG_TOUCH_SWITCH = 0x9B;
constexpr uint8_t MSG_AC_THRESHOLD = 0x97;
constexpr uint8_t MSG_DC_THRESHOLD = 0x96;
constexpr uint8_t MSG_ENTER_LOADER = 0x94;
// Both ways.
constexpr uint8_t MSG_VERSION = 0x99;
// Board to host.
constexpr uint8_t MSG_POSITION_FIRST = 0x81;   // 0x81..0x86: position of fader 1..6
constexpr uint8_t MSG_TOUCH_FIRST = 0x8D;      // 0x8D..0x92: touch of fader 1..6
constexpr uint8_t MSG_LOADER_READY = 0x98;

// Positions travel as position + 3, so that no data byte of a move is 0..2.
constexpr int POSITION_OFFSET = 3;
// The largest value with the top bit clear. Brightness travels as a single data byte, so this
// keeps it distinct from the command bytes, which all have that bit set.
constexpr int SETTING_MAX = 127;

// The result is never negative, so it cannot be mistaken for the -1 that marks a setting as not
// pending.
int16_t LimitSetting(int value)
{
    return static_cast<int16_t>(std::clamp(value, 0, SETTING_MAX));
}

}  // namespace

FaderTask::FaderTask(int port, const PortPathSource& paths)
    : ITask(PRIORITY_HIGHEST), m_port(static_cast<int16_t>(port)), m_serial(paths)
{
    m_faderEvent.Create();
}

FaderTask::~FaderTask()
{
    // Must happen here, while the members still exist, because the running thread uses them until
    // it is joined.
    Stop();
}

// ---- Any thread ----

bool FaderTask::SetFirmwareImage(uint8_t major, uint8_t minor, const uint8_t* bytes, int length)
{
    if (!bytes || length < 1 || length > MAX_IMAGE_LENGTH)
        return false;
    Mutex::Key key(m_mutex);
    // Once an image is accepted it stays fixed, so the version compared with the board's and the
    // bytes uploaded belong together.
    if (m_imageSet)
        return false;
    m_imageSet = true;
    m_imageMajor = major;
    m_imageMinor = minor;
    m_image.assign(bytes, bytes + length);
    return true;
}

int32_t FaderTask::GetUploadState(int& percent)
{
    Mutex::Key key(m_mutex);
    const int32_t state = m_state.load();
    // `percent` is written only during an upload and otherwise keeps the caller's value. With 6144
    // of 12288 bytes sent it becomes 50.
    if (state == FADER_BOARD_UPLOADING && !m_image.empty())
        percent = static_cast<int>(int64_t{m_bytesSent} * 100 / static_cast<int64_t>(m_image.size()));
    return state;
}

bool FaderTask::GetFaderState(FaderState& out)
{
    // Lets frequent callers leave without taking the lock when nothing has changed. The masks are
    // tested again under the lock, since another caller may have collected the changes in between.
    if (!m_changed.load(std::memory_order_acquire))
        return false;
    Mutex::Key key(m_mutex);
    if (m_faderState.moved == 0 && m_faderState.touchChanged == 0)
        return false;
    // Copied before the masks are cleared, so the caller sees which faders changed. Positions and
    // the touched mask stay in the record.
    out = m_faderState;
    m_faderState.moved = 0;
    m_faderState.touchChanged = 0;
    PublishChangesLocked();
    return true;
}

uint8_t FaderTask::GetTouchedMask()
{
    Mutex::Key key(m_mutex);
    return m_faderState.touched;
}

void FaderTask::SetFaderPositions(const FaderFrame& frame)
{
    Mutex::Key key(m_mutex);
    for (int i = 0; i < FADER_COUNT; ++i) {
        // Faders outside the frame's mask keep the move already waiting for them, so callers can
        // command different faders independently.
        if (frame.mask & (1u << i)) {
            m_pending.mask |= static_cast<uint8_t>(1u << i);
            m_pending.position[i] = std::min<uint8_t>(frame.position[i], FADER_MAX);
        }
    }
}

void FaderTask::SetBrightness(int value)
{
    Mutex::Key key(m_mutex);
    m_pendingBrightness = LimitSetting(value);
}

void FaderTask::SetTouchEnable(bool on)
{
    Mutex::Key key(m_mutex);
    // Off is stored as 0, which is a real request; -1 would mean that nothing is to be sent.
    m_pendingTouch = on ? 1 : 0;
}

void FaderTask::SetTouchThresholds(int ac, int dc)
{
    Mutex::Key key(m_mutex);
    // Both are set under one lock, so the sender needs to test only the first to know that both
    // are there.
    m_pendingAc = LimitSetting(ac);
    m_pendingDc = LimitSetting(dc);
}

void FaderTask::PublishChangesLocked()
{
    m_changed.store(m_faderState.moved != 0 || m_faderState.touchChanged != 0, std::memory_order_release);
}

// ---- The port (task thread) ----

bool FaderTask::OpenPort()
{
    // Opens and sets up the line (raw 8N1, no flow control, DTR raised); a line that cannot be set up
    // stays closed.
    return m_serial.Open(m_port - 1, BAUD);
}

void FaderTask::ClosePort()
{
    m_serial.Close();
}

void FaderTask::FlushPort()
{
    // Every write waits for the output queue to drain first, so only the error state is left to clear;
    // input is kept (the board may already have announced its loader).
    m_serial.ClearLineError();
}

bool FaderTask::ReadByte(uint8_t& byte)
{
    return m_serial.ReadByte(byte);
}

bool FaderTask::WriteBytes(const uint8_t* bytes, int length)
{
    return m_serial.Write(bytes, length);
}

bool FaderTask::SendMessage(uint8_t command, uint8_t data1, uint8_t data2)
{
    const uint8_t message[3] = {command, data1, data2};
    return WriteBytes(message, 3);
}

// ---- The thread ----

bool FaderTask::SleepOnClock(uint32_t ms)
{
    const TimeStamp end(TickClock::NowMs() + ms);
    // Sleeps in short slices so that a stop request is noticed within about one pass, and the
    // clock is read anew each time.
    while (!IsStopping() && TimeStamp(TickClock::NowMs()).IsBefore(end))
        Sleep(PASS_MS);
    return !IsStopping();
}

void FaderTask::SetState(int32_t state, uint32_t deadline)
{
    Mutex::Key key(m_mutex);   // GetUploadState reads the state with the upload's progress
    m_state.store(state);
    m_deadline = deadline;
}

bool FaderTask::DeadlinePassed() const
{
    // A deadline of 0 means none, so a state set with 0 cannot time out.
    return m_deadline != 0 && TimeStamp(TickClock::NowMs()).IsLaterOrEqual(TimeStamp(m_deadline));
}

bool FaderTask::Connect()
{
    SetState(FADER_BOARD_WAITING, TickClock::NowMs() + OPEN_TIMEOUT_MS);
    while (!OpenPort()) {
        if (DeadlinePassed()) {
            SysLog::Write("ERROR: FaderTask::Connect(): cannot open the fader board's port COM%d", m_port);
            // Clearing the deadline makes the error appear once per connection attempt series,
            // while the loop goes on trying to open the port.
            SetState(FADER_BOARD_FAILED, 0);
        }
        if (!SleepOnClock(OPEN_RETRY_MS))
            return false;
    }
    FlushPort();
    if (!SleepOnClock(SETTLE_MS))
        return false;
    // Drops a partial frame left from an earlier connection, whose bytes would otherwise mix with
    // the new input.
    m_receiveIndex = 0;
    uint8_t first = 0;
    // A single byte is looked at here. Unless it announces the loader it is dropped, and the
    // version reply is picked up later by ParseInput.
    if (ReadByte(first) && first == MSG_LOADER_READY) {
        UploadFirmware();   // the board sits in its loader
    } else {
        SendMessage(MSG_VERSION, 0, 0);
        SetState(FADER_BOARD_WAITING, TickClock::NowMs() + REPLY_TIMEOUT_MS);
    }
    return true;
}

int FaderTask::Act()
{
    while (!IsStopping()) {
        if (!Connect())
            break;
        // A line that goes away (a stalled or failed write, an unplugged adapter) is opened again.
        while (!IsStopping() && m_serial.IsOpen()) {
            ParseInput();
            // Covers the waits for a version reply and for the loader. FAILED is not final: a
            // version reply that comes late still sets the state to RUNNING.
            if (DeadlinePassed()) {
                SysLog::Write("ERROR: FaderTask::Act(): the fader board on COM%d does not answer", m_port);
                SetState(FADER_BOARD_FAILED, 0);
            }
            // Until the board runs, moves and settings stay pending and merge, so only the latest
            // values go out.
            if (m_state.load() == FADER_BOARD_RUNNING) {
                FaderFrame frame;
                {
                    // The lock covers just the copy. At 9600 baud six moves and the mask message
                    // are 21 bytes, about 22 ms, which callers would otherwise have to wait.
                    Mutex::Key key(m_mutex);
                    frame = m_pending;
                    m_pending.mask = 0;
                }
                if (frame.mask)
                    SendFaderPositions(frame);
                SendPendingSettings();
            }
            Sleep(PASS_MS);
        }
    }
    ClosePort();
    return 0;
}

void FaderTask::ParseInput()
{
    // A caller may take the state while the pass is still reading; the pass's own record keeps its
    // change from going unannounced.
    m_passChanged = false;
    uint8_t byte = 0;
    while (!IsStopping() && ReadByte(byte))
        TakeInputByte(byte);
    // Signalled once after all waiting bytes are handled, so several frames in one pass wake the
    // waiting tasks once.
    if (m_passChanged)
        m_faderEvent.Set();
}

void FaderTask::TakeInputByte(uint8_t byte)
{
    // A start byte drops any unfinished frame, so reception recovers at the next frame after a
    // lost byte.
    if (byte & 0x80) {
        m_receiveIndex = 0;
        if (byte == MSG_LOADER_READY)
            UploadFirmware();   // acted on at once; then stored like any frame start
    }
    // Data bytes without a start are stored too, but three of them form a frame whose first byte
    // matches no command, so it has no effect. Resetting the index at 3 keeps this write inside
    // the array.
    m_receive[m_receiveIndex++] = byte;
    if (m_receiveIndex == 3) {
        m_receiveIndex = 0;
        InterpretFrame();
    }
}

void FaderTask::InterpretFrame()
{
    const uint8_t command = m_receive[0];
    if (command >= MSG_POSITION_FIRST && command < MSG_POSITION_FIRST + FADER_COUNT) {
        const int fader = command - MSG_POSITION_FIRST;
        const uint8_t bit = static_cast<uint8_t>(1u << fader);
        const uint32_t now = TickClock::NowMs();
        Mutex::Key key(m_mutex);
        // The unsigned difference stays right when the tick counter wraps: stamp 4294967246 and
        // now 50 give 100 ms. The mask test keeps a fader that was never commanded from being
        // judged by its initial stamp of 0.
        if ((m_commandedMask & bit) && now - m_moveStamp[fader] < ECHO_SUPPRESS_MS)
            return;   // the motor is still travelling to the commanded place
        // The value comes as two four-bit halves: data bytes 6 and 7 give 0x67, which is 103, so
        // position 100 after the offset, subject to the upper limit. Values up to the offset
        // become 0 and cannot go negative.
        const uint8_t value = static_cast<uint8_t>((m_receive[1] << 4) | (m_receive[2] & 0x0F));
        m_faderState.position[fader] =
            value <= POSITION_OFFSET ? 0 : static_cast<uint8_t>(std::min(value - POSITION_OFFSET, FADER_MAX));
        m_faderState.moved |= bit;
        m_passChanged = true;
        PublishChangesLocked();
    } else if (command >= MSG_TOUCH_FIRST && command < MSG_TOUCH_FIRST + FADER_COUNT) {
        const uint8_t bit = static_cast<uint8_t>(1u << (command - MSG_TOUCH_FIRST));
        Mutex::Key key(m_mutex);
        m_faderState.touchChanged |= bit;
        // Only a data byte of 1 means touched; any other value counts as released.
        if (m_receive[1] == 1)
            m_faderState.touched |= bit;
        else
            m_faderState.touched &= static_cast<uint8_t>(~bit);
        m_passChanged = true;
        PublishChangesLocked();
    } else if (command == MSG_VERSION) {
        m_boardMajor = m_receive[1];
        m_boardMinor = m_receive[2];
        // Stays 0 when no image was supplied; no board version is below that, so the board goes
        // straight to RUNNING.
        int imageVersion = 0;
        {
            Mutex::Key key(m_mutex);
            if (m_imageSet)
                imageVersion = m_imageMajor * 100 + m_imageMinor;
        }
        // Versions compare as major * 100 + minor, so 1.5 (105) is older than 1.10 (110). Once an
        // upload was tried the board runs with whatever version it reports, which prevents an
        // endless cycle of uploads.
        if (m_uploadAllowed && m_boardMajor * 100 + m_boardMinor < imageVersion) {
            SysLog::Write("FaderTask::InterpretFrame(): fader board firmware %d.%d, loading %d.%02d", m_boardMajor,
                          m_boardMinor, imageVersion / 100, imageVersion % 100);
            FlushPort();
            SendMessage(MSG_ENTER_LOADER, 0, 0);
            // The next step is the loader's ready byte, which starts the upload from
            // TakeInputByte; silence runs into this deadline.
            SetState(FADER_BOARD_WAITING, TickClock::NowMs() + REPLY_TIMEOUT_MS);
        } else {
            SetState(FADER_BOARD_RUNNING, 0);
        }
    }
}

void FaderTask::UploadFirmware()
{
    // Works on a copy so that the lock is free during the long transfer and other threads can read
    // the progress.
    std::vector<uint8_t> image;
    {
        Mutex::Key key(m_mutex);
        if (m_uploadAllowed && m_imageSet)
            image = m_image;
    }
    // Empty when an upload was already tried in this run or no image was supplied; either way
    // there is nothing to send.
    if (image.empty()) {
        SysLog::Write("ERROR: FaderTask::UploadFirmware(): the fader board asks for firmware a second time");
        SetState(FADER_BOARD_FAILED, 0);
        return;
    }
    // Cleared before the transfer begins, so an upload that breaks off is not repeated either.
    m_uploadAllowed = false;
    {
        Mutex::Key key(m_mutex);
        m_bytesSent = 0;
    }
    SetState(FADER_BOARD_UPLOADING, 0);

    // The loader carries raw bytes: a frame count, least significant byte first, then 3-byte frames,
    // each asked for by one byte from the board.
    const int length = static_cast<int>(image.size());
    // Rounds up: 10 bytes need 4 frames, the last holding one image byte and two zeros. The full
    // 12288 bytes make 4096 frames, sent as 0x00, 0x10, 0x00.
    const int frames = (length + 2) / 3;
    SendMessage(static_cast<uint8_t>(frames), static_cast<uint8_t>(frames >> 8), static_cast<uint8_t>(frames >> 16));
    int sent = 0;
    TimeStamp deadline(TickClock::NowMs() + REPLY_TIMEOUT_MS);
    while (sent < length && !IsStopping()) {
        uint8_t ask = 0;
        // Any byte counts as a request for the next frame, and each one restarts the time-out, so
        // the limit is on silence and not on the whole upload.
        if (ReadByte(ask)) {
            deadline.Set(TickClock::NowMs() + REPLY_TIMEOUT_MS);
            uint8_t frame[3] = {};
            for (int i = 0; i < 3 && sent + i < length; ++i)
                frame[i] = image[static_cast<size_t>(sent + i)];
            WriteBytes(frame, 3);
            // Capped at the image length, so padding in the last frame cannot push the progress
            // above 100 percent.
            sent = std::min(sent + 3, length);
            {
                Mutex::Key key(m_mutex);
                m_bytesSent = sent;
            }
        } else if (TimeStamp(TickClock::NowMs()).IsLaterOrEqual(deadline)) {
            break;
        }
        Sleep(1);
    }
    if (sent < length)
        SysLog::Write("ERROR: FaderTask::UploadFirmware(): the fader board stopped asking after %d of %d bytes", sent,
                      length);
    else
        SysLog::Write("FaderTask::UploadFirmware(): %d bytes loaded into the fader board", length);

    // Also reached after a broken-off transfer; the board's answer to the version request then
    // decides the state.
    SleepOnClock(UPLOAD_REST_MS);
    SendMessage(MSG_VERSION, 0, 0);
    SetState(FADER_BOARD_WAITING, TickClock::NowMs() + REPLY_TIMEOUT_MS);
}

void FaderTask::SendFaderPositions(const FaderFrame& frame)
{
    for (int i = 0; i < FADER_COUNT; ++i) {
        if (frame.mask & (1u << i)) {
            // Split into four-bit halves so that both data bytes keep the top bit clear: position
            // 100 travels as 103, in the bytes 6 and 7.
            const int value = frame.position[i] + POSITION_OFFSET;
            SendMessage(static_cast<uint8_t>(MSG_MOVE_FIRST + i), static_cast<uint8_t>(value >> 4),
                        static_cast<uint8_t>(value & 0x0F));
        }
    }
    // Follows the individual moves and names the faders they were for.
    if (frame.mask)
        SendMessage(MSG_MOVE_MASK, frame.mask, 0);

    // Taken after the writes, so the time spent sending does not shorten the period in which the
    // board's reports are ignored.
    const uint32_t now = TickClock::NowMs();
    Mutex::Key key(m_mutex);
    for (int i = 0; i < FADER_COUNT; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if (!(frame.mask & bit))
            continue;
        // The record takes the commanded position at once, because reports from the travelling
        // fader are dropped for a while.
        m_faderState.position[i] = frame.position[i];
        m_faderState.moved &= static_cast<uint8_t>(~bit);   // a report waiting for this fader is stale now
        m_moveStamp[i] = now;
        m_commandedMask |= bit;
    }
    PublishChangesLocked();
}

void FaderTask::SendPendingSettings()
{
    int16_t brightness, touch, ac, dc;
    {
        Mutex::Key key(m_mutex);
        brightness = m_pendingBrightness;
        touch = m_pendingTouch;
        ac = m_pendingAc;
        dc = m_pendingDc;
        // Read and reset under one lock, so a value set while the messages below go out stays
        // pending for the next pass.
        m_pendingBrightness = m_pendingTouch = m_pendingAc = m_pendingDc = -1;
    }
    if (brightness >= 0)
        SendMessage(MSG_BRIGHTNESS, static_cast<uint8_t>(brightness), 0);
    if (touch >= 0)
        SendMessage(MSG_TOUCH_SWITCH, 0, static_cast<uint8_t>(touch));
    if (ac >= 0) {
        // Thresholds travel as two four-bit halves, 100 as 6 and 4, unlike brightness, which goes
        // as one byte.
        SendMessage(MSG_AC_THRESHOLD, static_cast<uint8_t>(ac >> 4), static_cast<uint8_t>(ac & 0x0F));
        SendMessage(MSG_DC_THRESHOLD, static_cast<uint8_t>(dc >> 4), static_cast<uint8_t>(dc & 0x0F));
    }
}

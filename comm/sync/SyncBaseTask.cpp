/*
 * Keeps a device, its parameter mirror, the controller faders and a joystick in step. Incoming
 * bytes go through the parser to the SysEx dispatcher or the control change handler; parameter
 * data ends in the mirror and moves the faders assigned to it. Changes from the program, faders or
 * joystick take the other way: mirror first, then a message through SendMidi, then the faders. The
 * builders and most internal steps take no lock themselves, while the entry points that do so hold
 * the task mutex around them. Fader values and touch states that pages ask for are passed in
 * atomics.
 */
#include "comm/sync/SyncBaseTask.h"

#include "comm/sync/SyncHost.h"
#include "comm/sync/SyncOwner.h"
#include "platform/posix/SysLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Messages with a text or a name live in a buffer of this size.
constexpr size_t TEXT_MESSAGE_SIZE = 200;
// A window fader is put in the middle when it is assigned.
constexpr uint8_t FADER_MIDDLE = 112;
// Text parameters are ids 0..255.
constexpr int32_t LAST_TEXT_ID = 255;

// Accepts the bounds in either order, since std::clamp needs the lower one first. The 64-bit input
// lets a caller pass a sum or product that has outgrown 32 bits.
int32_t Clamp(int64_t value, int32_t a, int32_t b)
{
    const int64_t lo = std::min(a, b);
    const int64_t hi = std::max(a, b);
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

}  // namespace

SyncBaseTask::SyncBaseTask(SyncOwner* owner) : ITask(PRIORITY_ABOVE_NORMAL), m_owner(owner)
{
    m_mutex.Create();
    KeepOnLinkProcessor();
}

SyncBaseTask::~SyncBaseTask()
{
    m_mutex.Destroy();
}

// ---- the family's slots: base behaviour --------------------------------------------------------

bool SyncBaseTask::SendMidi(const uint8_t*, int)
{
    return false;
}

bool SyncBaseTask::ReceiveMidi(uint8_t*, int, int& length)
{
    // The length is set even on failure, so a caller never reads an old count.
    length = 0;
    return false;
}

const BankInfo* SyncBaseTask::GetBank(int, int, int)
{
    return nullptr;
}

// Takes no lock; the mirror's values are atomic, and a parameter it does not hold reads as 0.
int32_t SyncBaseTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    return m_mirror.Get(type, group, id);
}

// Marks the parameter changed even when the value is the same, so callers that want only real
// changes compare first. No refresh is requested for a parameter the mirror does not hold.
void SyncBaseTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (m_mirror.Set(type, group, id, value))
        RequestParamRefresh();
}

bool SyncBaseTask::PeekParamValue(uint8_t type, uint8_t group, int32_t id, int32_t& value)
{
    return m_mirror.Peek(type, group, id, value);
}

bool SyncBaseTask::SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    return SendParamMessage(type, group, id, value);
}

bool SyncBaseTask::BeginUploadMode()
{
    return false;
}

bool SyncBaseTask::EndUploadMode()
{
    return false;
}

// The locked form of SendCmdSMessage; code that already holds the mutex uses the message builder
// directly.
bool SyncBaseTask::SendCmdS(int a, int32_t value)
{
    Mutex::Key key(m_mutex);
    return SendCmdSMessage(a, value);
}

bool SyncBaseTask::SendCmdT(int a, int32_t value)
{
    Mutex::Key key(m_mutex);
    return SendCmdTMessage(a, value);
}

bool SyncBaseTask::GetIpAddressText(char* buffer, int size)
{
    // Leaves a valid empty text, provided there is room for the terminator.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return false;
}

bool SyncBaseTask::CopyBankInfo(int, int, BankInfo&)
{
    return false;
}

uint32_t SyncBaseTask::GetMeterChangeCount(int, int)
{
    return 0;
}

int32_t SyncBaseTask::GetMeterValue(int, int)
{
    return 0;
}

void SyncBaseTask::ResetMeterHolds()
{
}

// A family overrides the messages it understands; the rest are dropped here. Parameter data is the
// one kind with a working base parser.
void SyncBaseTask::ParseSysExPresetData(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExPresetHeader(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExHeaderRangeEnd(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExMediaStatus(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExMediaResult(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExCmd2E(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExBankInfo(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExPresetText(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExCmd2F(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExMeterData(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExCmd55(const uint8_t*, int) {}
void SyncBaseTask::ParseSysExCmd56(const uint8_t*, int) {}

// ---- parameter mirror ------------------------------------------------------------------------

int32_t SyncBaseTask::GetParamValueLocked(uint8_t type, uint8_t group, int32_t id)
{
    Mutex::Key key(m_mutex);
    return GetParamValue(type, group, id);
}

void SyncBaseTask::TakeParamChanges(std::vector<ParamAddress>& out)
{
    // Held for the whole take, so that no store can set a mark between its being read and its
    // being cleared.
    Mutex::Key key(m_mutex);
    m_mirror.TakeChanges(out);
}

void SyncBaseTask::TakeParamChangedWords(std::vector<ParamMirror::ChangedWord>& out)
{
    Mutex::Key key(m_mutex);
    m_mirror.TakeChangedWords(out);
}

bool SyncBaseTask::PostParamRefresh()
{
    // The request is cleared before the host is told, so one raised during the call stays for the
    // next pass. The flag is used up, and true returned, even when there is no host.
    if (!m_refreshRequested.exchange(false))
        return false;
    if (SyncHost* host = SyncHost::Get())
        host->PostParamRefresh();
    return true;
}

void SyncBaseTask::ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value, uint16_t faderMask)
{
    // A negative id is an editor's "no parameter": it has no mirror word and no device address.
    if (id < 0 || value == GetParamValue(type, group, id))
        return;
    // The mirror comes first because UpdateFaders works out positions from the mirror's value, not
    // from `value`.
    SetParamValue(type, group, id, value);
    SendParamData(type, group, id, value);
    UpdateFaders(type, group, id, id, faderMask);
}

void SyncBaseTask::ChangeParamValueLocked(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    Mutex::Key key(m_mutex);
    ChangeParamValue(type, group, id, value, ALL_FADERS);
}

std::string SyncBaseTask::GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId)
{
    // Held across the loop so that a SetParamString on another thread cannot mix old and new
    // characters.
    Mutex::Key key(m_mutex);
    std::string text;
    // One parameter holds one character. The range is cut to ids 0..255, and the text ends at the
    // first zero or at the end of the range, whichever comes first.
    const int32_t last = std::min(lastId, LAST_TEXT_ID);
    for (int32_t id = std::max(firstId, 0); id <= last; ++id) {
        const char c = static_cast<char>(GetParamValue(type, group, id) & 0xFF);
        if (c == '\0')
            break;
        text.push_back(c);
    }
    return text;
}

void SyncBaseTask::SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text)
{
    Mutex::Key key(m_mutex);
    const int32_t last = std::min(lastId, LAST_TEXT_ID);
    // A null text counts as ended from the start, so the whole range is filled with zeros.
    bool ended = !text;
    for (int32_t id = std::max(firstId, 0), i = 0; id <= last; ++id, ++i) {
        uint8_t c = 0;
        // After the terminator the text is not read again and zeros fill the rest: "AB" into ids
        // 10..14 stores 65, 66, 0, 0, 0. This wipes the tail of a longer text that was there
        // before.
        if (!ended) {
            c = static_cast<uint8_t>(text[i]);
            ended = (c == 0);
        }
        SetParamValue(type, group, id, c);
    }
    // The device gets the text as one message rather than one per character.
    SendParamTextMessage(type, group, firstId, lastId, text ? text : "");
}

// ---- locked senders ----------------------------------------------------------------------------

bool SyncBaseTask::PresetCommand(int type, int preset, int command, int value)
{
    Mutex::Key key(m_mutex);
    return SendPresetCommand(type, preset, command, value);
}

bool SyncBaseTask::MediaCommand(int a, int type, int command, int value, const char* name, int length)
{
    Mutex::Key key(m_mutex);
    // Zeroed before sending: clearing afterwards could wipe a result stored in the meantime.
    m_mediaResult[0].store(0);
    m_mediaResult[1].store(0);
    return SendMediaCommand(a, type, command, value, name, length);
}

// ---- builders ----------------------------------------------------------------------------------

bool SyncBaseTask::SendBankInfoRequest(int type, int bank)
{
    // The pattern of all the builders: SysEx composes the message in a local buffer and returns
    // its length, and SendMidi's result is passed on. With the base SendMidi that is false.
    uint8_t buffer[16];
    const size_t n = SysEx::BankInfoRequest(buffer, GetSysExAddress(), type, bank);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendPresetDataRequest(int type, int first, int count)
{
    uint8_t buffer[16];
    const size_t n = SysEx::PresetDataRequest(buffer, GetSysExAddress(), type, first, count);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendPresetHeaderRequest(int type, int first, int count, int32_t valueA, int32_t valueB)
{
    // Four bytes more than the other requests get, as two further values travel in this one.
    uint8_t buffer[20];
    const size_t n = SysEx::PresetHeaderRequest(buffer, GetSysExAddress(), type, first, count, valueA, valueB);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendCmdC(int type, int first, int count)
{
    uint8_t buffer[16];
    const size_t n = SysEx::CmdC(buffer, GetSysExAddress(), type, first, count);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendCmdO(int a)
{
    uint8_t buffer[16];
    const size_t n = SysEx::CmdO(buffer, GetSysExAddress(), a);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendParamRequest(int type, int group, int32_t firstId, int count)
{
    uint8_t buffer[16];
    const size_t n = SysEx::ParamRequest(buffer, GetSysExAddress(), type, group, firstId, count);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendMeterRequest(uint32_t mask)
{
    uint8_t buffer[16];
    const size_t n = SysEx::MeterRequest(buffer, GetSysExAddress(), mask);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendBankData(int type, int preset, const uint8_t* data, int length)
{
    // A length of 0 is allowed, with or without a data pointer; a positive length needs data.
    if (length < 0 || (length > 0 && !data)) {
        SysLog::Write("ERROR: SyncBaseTask::SendBankData(): Invalid data length %d", length);
        return false;
    }
    // Each data byte travels as two message bytes, and 50 more are left for the rest of the
    // message: 100 data bytes get a buffer of 250.
    std::vector<uint8_t> buffer(2 * static_cast<size_t>(length) + 50);
    const size_t n = SysEx::BankData(buffer, GetSysExAddress(), type, preset,
                                     std::span<const uint8_t>(data, static_cast<size_t>(length)));
    return SendMidi(buffer.data(), static_cast<int>(n));
}

bool SyncBaseTask::SendParamMessage(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    uint8_t buffer[16];
    const size_t n = SysEx::ParamMessage(buffer, GetSysExAddress(), type, group, id, value);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendParamTextMessage(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId,
                                        const char* text)
{
    uint8_t buffer[TEXT_MESSAGE_SIZE];
    const size_t n = SysEx::ParamTextMessage(buffer, GetSysExAddress(), type, group, firstId, lastId, text);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendPresetCommand(int type, int preset, int command, int value)
{
    // Logged before sending, so the line shows the attempt whether or not SendMidi succeeds.
    SysLog::Write("MIDI out: Preset Command - Typ: %d, No: %d, Cmd: %d", type, preset, command);
    uint8_t buffer[16];
    const size_t n = SysEx::PresetCommand(buffer, GetSysExAddress(), type, preset, command, value);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendMediaCommand(int a, int type, int command, int value, const char* name, int length)
{
    // A null name or a length below 1 sends the command without a name.
    const bool withName = name && length > 0;
    const size_t nameLength = withName ? static_cast<size_t>(length) : 0;
    // The message lives in a 200-byte buffer: a name has at most 93 bytes.
    if (SysEx::HEADER_LENGTH + 4 + SysEx::PackedLength(nameLength) + 1 > TEXT_MESSAGE_SIZE) {
        SysLog::Write("ERROR: SyncBaseTask::SendMediaCommand(): Name too long (%d bytes)", length);
        return false;
    }
    // The name need not be terminated: strnlen stops at `length` bytes or at a zero, so the log
    // never reads beyond the caller's buffer.
    const std::string shown = withName ? std::string(name, strnlen(name, nameLength)) : std::string();
    SysLog::Write("MIDI out: Media Command - Typ: %d, Cmd: %d, Name: %s", type, command, shown.c_str());
    uint8_t buffer[TEXT_MESSAGE_SIZE];
    const size_t n = SysEx::MediaCommand(buffer, GetSysExAddress(), a, type, command, value,
                                         reinterpret_cast<const uint8_t*>(name), nameLength);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendCmdSMessage(int a, int32_t value)
{
    uint8_t buffer[16];
    const size_t n = SysEx::CmdS(buffer, GetSysExAddress(), a, value);
    return SendMidi(buffer, static_cast<int>(n));
}

bool SyncBaseTask::SendCmdTMessage(int a, int32_t value)
{
    uint8_t buffer[16];
    const size_t n = SysEx::CmdT(buffer, GetSysExAddress(), a, value);
    return SendMidi(buffer, static_cast<int>(n));
}

// ---- decoders, parser, dispatcher --------------------------------------------------------------

bool SyncBaseTask::UnpackSysExBinary(uint8_t* dst, int count, const uint8_t* src, int srcLength)
{
    // The packed form is two bytes per data byte and one for the sum, so 10 bytes must come from
    // exactly 21. The comparison is made in 64 bits so that a large count cannot overflow it.
    if (count < 0 || srcLength < 0 || (count > 0 && !dst) || (srcLength > 0 && !src)
        || static_cast<int64_t>(srcLength) != 2 * static_cast<int64_t>(count) + 1) {
        SysLog::Write("Binary size error: dst %d, src %d", 2 * count, srcLength - 1);
        return false;
    }
    const auto result = SysEx::UnpackBinary(std::span<uint8_t>(dst, static_cast<size_t>(count)),
                                            std::span<const uint8_t>(src, static_cast<size_t>(srcLength)));
    if (result == SysEx::UnpackResult::SUM_ERROR) {
        SysLog::Write("Binary sum error: size %d", 2 * count);
        return false;
    }
    // Only a sum error is logged; any other failure just returns false.
    return result == SysEx::UnpackResult::OK;
}

int32_t SyncBaseTask::GetSysExParamValue(const uint8_t* message, int length, int index)
{
    // A missing message reads as value 0, which a caller cannot tell from a real 0.
    if (!message || length <= 0)
        return 0;
    return SysEx::GetParamValue(std::span<const uint8_t>(message, static_cast<size_t>(length)), index);
}

void SyncBaseTask::ParseMidi(const uint8_t* bytes, int count)
{
    if (!bytes || count <= 0)
        return;
    // The parser gets this object as its handler, so OnSysEx and OnControlChange run on the
    // calling thread, inside this call.
    m_parser.Feed(std::span<const uint8_t>(bytes, static_cast<size_t>(count)), *this);
}

void SyncBaseTask::OnSysEx(std::span<const uint8_t> message)
{
    DispatchSysEx(message.data(), static_cast<int>(message.size()));
}

void SyncBaseTask::DispatchSysEx(const uint8_t* message, int length)
{
    if (!message || length <= 0)
        return;
    // The model is part of the match, and a message whose command is not listed below is dropped
    // without a log line.
    const int command = SysEx::CommandOf(std::span<const uint8_t>(message, static_cast<size_t>(length)), m_model);
    switch (command) {
    case 0x20: ParseSysExPresetData(message, length); break;
    case 0x21: ParseSysExPresetHeader(message, length); break;
    case 0x28: ParseSysExHeaderRangeEnd(message, length); break;
    case 0x2C: ParseSysExMediaStatus(message, length); break;
    case 0x2D: ParseSysExMediaResult(message, length); break;
    case 0x2E: ParseSysExCmd2E(message, length); break;
    case 0x29: ParseSysExBankInfo(message, length); break;
    case 0x23: ParseSysExPresetText(message, length); break;
    case 0x2F: ParseSysExCmd2F(message, length); break;
    case 0x22: ParseSysExParamData(message, length); break;
    case 0x2A: ParseSysExMeterData(message, length); break;
    case 0x55: ParseSysExCmd55(message, length); break;
    case 0x56: ParseSysExCmd56(message, length); break;
    default: break;
    }
}

// F0 00 3C 21 unit model 22 type group idHi idLo (valueHi valueLo)... F7
void SyncBaseTask::ParseSysExParamData(const uint8_t* message, int length)
{
    // The frame takes 12 bytes and a value 2, so 14 is the shortest message with a value in it.
    if (!message || length < 14)
        return;
    const uint8_t type = message[7];
    const uint8_t group = message[8];
    // Ids come in two 7-bit halves: idHi 1 and idLo 2 give 130.
    const int32_t first = message[9] * 128 + message[10];
    // A message of 16 bytes carries (16 - 12) / 2 = 2 values.
    const int32_t count = (length - 12) / 2;
    // Values for ids above 255 are ignored. A first id above 255 leaves the range empty, and
    // neither the loop nor UpdateFaders then finds anything.
    const int32_t last = std::min(first + count - 1, LAST_TEXT_ID);
    for (int32_t id = first; id <= last; ++id) {
        const int32_t value = GetSysExParamValue(message, length, id - first);
        // Compared first, because SetParamValue would mark an unchanged value too and cause a
        // needless refresh.
        if (value != GetParamValue(type, group, id))
            SetParamValue(type, group, id, value);
    }
    // Done once for the whole range, so several faders move in one frame. Faders on these ids are
    // positioned even if their value did not change.
    UpdateFaders(type, group, first, last, ALL_FADERS);
}

// ---- joystick ----------------------------------------------------------------------------------

int16_t SyncBaseTask::JoystickPositionFromController(uint8_t value)
{
    // Centres the 7-bit value on 64. Raising -64 to -63 makes both halves equally long: 0 and 1
    // give -32767, 64 gives 0, 96 gives 16643 and 127 gives 32767.
    int32_t x = static_cast<int32_t>(value & 0x7F) - 64;
    if (x == -64)
        x = -63;
    return static_cast<int16_t>(x * 32767 / 63);
}

void SyncBaseTask::OnControlChange(uint8_t channel, uint8_t controller, uint8_t value)
{
    // Bit 0 is set by RefreshJoystickSetup only while the setup is enabled for this task's slot.
    if ((m_joyActive & 1) == 0 || channel != m_joySetup.channel)
        return;
    // Each message of the switch controller toggles, whatever its value. If the setup gives two
    // functions the same controller number, the switch wins over x and x over y.
    if (controller == m_joySetup.switchController) {
        // The root's switch may have been latched on screen since this task last read it: the
        // root flips its own, never takes this task's copy.
        m_joyState.grabSwitch = m_joyState.grabSwitch ? 0 : 1;
        if (SyncHost* host = SyncHost::Get())
            host->MoveJoystick(0, m_joyState.x, m_joyState.y, true);
    } else if (controller == m_joySetup.xController) {
        const int16_t x = JoystickPositionFromController(value);
        // Repeated positions are not published, so the root's change counter is not stirred by
        // them.
        if (x != m_joyState.x) {
            m_joyState.x = x;
            PublishJoystick();
        }
    } else if (controller == m_joySetup.yController) {
        const int16_t y = JoystickPositionFromController(value);
        if (y != m_joyState.y) {
            m_joyState.y = y;
            PublishJoystick();
        }
    }
}

// The position only: the grab switch stays as the root holds it.
void SyncBaseTask::PublishJoystick()
{
    if (SyncHost* host = SyncHost::Get())
        host->MoveJoystick(0, m_joyState.x, m_joyState.y, false);
}

void SyncBaseTask::SetJoystickAssign(int index, const JoystickAssign* assign)
{
    if (index != 0)
        return;
    Mutex::Key key(m_mutex);
    // A null assignment sets only the type, which is enough for IsNone to hold; the other fields
    // keep their old contents.
    if (assign)
        m_joyAssign = *assign;
    else
        m_joyAssign.type = 255;
}

JoystickAssign SyncBaseTask::GetJoystickAssignCopy()
{
    Mutex::Key key(m_mutex);
    return m_joyAssign;
}

void SyncBaseTask::RefreshJoystickSetup()
{
    SyncHost* host = SyncHost::Get();
    if (!host)
        return;
    const uint32_t count = host->GetJoystickSetupChangeCount();
    // Comparing the counter keeps the usual pass cheap, as the record is fetched only after a
    // change.
    if (count == m_joySetupCount)
        return;
    // The count was read before the record, so a change made in between shows up as a new count on
    // the next call.
    m_joySetupCount = count;
    // Off until the new setup proves to be for this slot, so moving the joystick to another slot
    // stops this task from using it.
    m_joyActive = 0;
    JoystickSetup setup;
    host->GetJoystickSetup(0, setup);
    if (setup.enabled == 1 && m_owner && setup.slot == m_owner->GetSlotIndex()) {
        m_joySetup = setup;
        m_joyActive |= 1;
        // Starts from a centred stick with counter 0, so the next PollJoystick takes over the
        // root's state if that has counted any change.
        m_joyState = JoystickState();
    }
}

void SyncBaseTask::PollJoystick()
{
    SyncHost* host = SyncHost::Get();
    if (!host)
        return;
    JoystickState state;
    host->GetJoystickState(0, state);
    if (state.changeCount == m_joyState.changeCount)
        return;
    // Taken over before the grab switch is tested, so each change is looked at once, also while
    // the switch is off.
    m_joyState = state;
    if (!m_joyState.grabSwitch || m_joyAssign.IsNone() || !m_owner)
        return;
    const uint8_t type = m_joyAssign.type;
    const uint8_t group = m_joyAssign.group;
    const struct { int32_t id; int16_t position; } axes[] = {
        { m_joyAssign.xId, m_joyState.x },
        { m_joyAssign.yId, m_joyState.y },
    };
    for (const auto& axis : axes) {
        SyncParamScale scale;
        if (!m_owner->GetParamScale(type, group, axis.id, scale))
            return;
        if (scale.valueCount < 1 && scale.minimum > scale.maximum)
            continue;   // an inverted range is no range to move in
        int32_t value;
        // A parameter with a value list moves by list index, which the owner then turns into a
        // value. With 5 entries the centre position gives index 2.
        if (scale.valueCount > 0)
            value = m_owner->ParamIndexToValue(type, group, axis.id,
                                               ScaleFromJoystick(axis.position, 0, scale.valueCount - 1));
        else
            value = ScaleFromJoystick(axis.position, scale.minimum, scale.maximum);
        // The stick often maps to the value already there; nothing is sent then.
        if (value != GetParamValue(type, group, axis.id)) {
            SetParamValue(type, group, axis.id, value);
            SendParamData(type, group, axis.id, value);
            UpdateFaders(type, group, axis.id, axis.id, ALL_FADERS);
        }
    }
}

// ---- faders ------------------------------------------------------------------------------------

int SyncBaseTask::ScaleToFaderPosition(int32_t value, int32_t a, int32_t b)
{
    // 64-bit arithmetic, as the distance between two 32-bit limits may not fit in 32 bits.
    const int64_t span = std::llabs(static_cast<int64_t>(b) - a);
    // A range of one value has no travel, and the division below would be by zero.
    if (span == 0)
        return 0;
    // Measured from `a`, so a range with `a` above `b` runs backwards.
    const int64_t offset = a < b ? static_cast<int64_t>(value) - a : static_cast<int64_t>(a) - value;
    // A wide range is cut into 225 equal parts: 500 in 0..1000 gives 500 * 225 / 1001 = 112. A
    // narrow one is spread so that its ends meet the fader's ends: 2 in 0..4 gives 2 * 224 / 4 =
    // 112.
    const int64_t position = span > FADER_MAX ? offset * (FADER_MAX + 1) / (span + 1) : offset * FADER_MAX / span;
    return static_cast<int>(std::clamp<int64_t>(position, 0, FADER_MAX));
}

int32_t SyncBaseTask::ScaleFromFaderPosition(int position, int32_t a, int32_t b)
{
    const int64_t p = std::clamp(position, 0, FADER_MAX);
    const int64_t span = std::llabs(static_cast<int64_t>(b) - a);
    // The reverse split: a narrow range gives each value an equal share of the travel, so 112 in
    // 0..4 gives 112 * 5 / 225 = 2 and 224 gives 4. In a wide range the ends are met exactly: 112
    // in 0..1000 gives 500.
    const int64_t step = span < FADER_MAX + 1 ? p * (span + 1) / (FADER_MAX + 1) : p * span / FADER_MAX;
    return static_cast<int32_t>(a < b ? a + step : a - step);
}

int32_t SyncBaseTask::ScaleFromJoystick(int position, int32_t a, int32_t b)
{
    // Shifts the position to 0..65534; -32768 is clamped first, so it counts as -32767.
    const int64_t p = static_cast<int64_t>(std::clamp(position, -32767, 32767)) + 32767;
    const int64_t span = std::llabs(static_cast<int64_t>(b) - a);
    // Works like the fader's split but with 65535 steps. In -10..10 the centre gives 32767 * 21 /
    // 65535 = 10 steps, which is value 0, and full travel gives 20 steps, which is 10.
    const int64_t step = span < 65535 ? p * (span + 1) / 65535 : span * p / 65534;
    return static_cast<int32_t>(a < b ? a + step : a - step);
}

int SyncBaseTask::GetFaderPosition(uint8_t type, uint8_t group, int32_t id)
{
    SyncParamScale scale;
    // A parameter without a known scale puts its fader at the bottom, as does an inverted range
    // below.
    if (!m_owner || !m_owner->GetParamScale(type, group, id, scale))
        return 0;
    const int32_t value = GetParamValue(type, group, id);
    if (scale.valueCount < 1 && scale.minimum > scale.maximum)
        return 0;
    if (scale.valueCount < 1)
        return ScaleToFaderPosition(Clamp(value, scale.minimum, scale.maximum), scale.minimum, scale.maximum);
    // Listed values are placed by index, so the entries are spread evenly however far apart their
    // values lie.
    const int32_t index = Clamp(m_owner->ParamValueToIndex(type, group, id, value), 0, scale.valueCount - 1);
    return ScaleToFaderPosition(index, 0, scale.valueCount - 1);
}

// Fills in one fader of the frame and sends nothing; the caller gathers all faders and then calls
// MoveFaders once if the mask is not 0.
void SyncBaseTask::PositionFader(int fader, FaderFrame& frame)
{
    const FaderAssignment& assign = m_faderAssign[fader];
    const ParamAddress& address = assign.address;
    // Remembered so that FollowFaderValues can tell later whether the parameter has moved away
    // from what the fader shows.
    m_faderShownValue[fader] = GetParamValue(address.type, address.group, address.id);
    if (assign.window != 0) {
        // A window fader goes to the middle and the present value becomes its centre, so the
        // operator can again move equally far both ways.
        m_windowCentre[fader] = m_faderShownValue[fader];
        frame.position[fader] = FADER_MIDDLE;
    } else {
        frame.position[fader] = static_cast<uint8_t>(GetFaderPosition(address.type, address.group, address.id));
    }
    frame.mask |= static_cast<uint8_t>(1u << fader);
}

void SyncBaseTask::MoveFaders(const FaderFrame& frame)
{
    if (SyncHost* host = SyncHost::Get())
        host->MoveFaders(m_owner, frame);
}

void SyncBaseTask::SetFaderAssign(int fader, const FaderAssignment& assign)
{
    if (fader < 0 || fader >= FADER_COUNT)
        return;
    // The entry is written before its bit is raised, because ApplyFaderAssigns reads the entry
    // once it sees the bit.
    m_faderPending[fader] = assign;
    m_pendingMask.fetch_or(static_cast<uint16_t>(1u << fader));
}

void SyncBaseTask::ApplyFaderAssigns()
{
    // Checked without the mutex, so a pass with nothing pending does not wait for it.
    if (m_pendingMask.load() == 0)
        return;
    Mutex::Key key(m_mutex);
    // Takes all bits in one step; a bit raised after this stays set for the next call.
    const uint16_t pending = m_pendingMask.exchange(0);
    FaderFrame frame;
    for (int i = 0; i < FADER_COUNT; ++i) {
        // An assignment equal to the present one is skipped, so a window fader is not centred
        // again for nothing.
        if ((pending & (1u << i)) == 0 || m_faderPending[i] == m_faderAssign[i])
            continue;
        m_faderAssign[i] = m_faderPending[i];
        // A value of the program's own is not positioned here; SetFaderValue moves that fader.
        if (m_faderAssign[i].IsDeviceParam())
            PositionFader(i, frame);
    }
    if (frame.mask)
        MoveFaders(frame);
}

void SyncBaseTask::RefreshFaders()
{
    Mutex::Key key(m_mutex);
    FaderFrame frame;
    for (int i = 0; i < FADER_COUNT; ++i) {
        // Takes over all six pending entries without touching the pending mask. A later
        // ApplyFaderAssigns finds them equal and skips them.
        m_faderAssign[i] = m_faderPending[i];
        if (m_faderAssign[i].IsDeviceParam())
            PositionFader(i, frame);
    }
    if (frame.mask)
        MoveFaders(frame);
}

FaderAssignment SyncBaseTask::GetFaderAssign(int fader)
{
    // The default assignment has type 255, so it does not count as a device parameter.
    if (fader < 0 || fader >= FADER_COUNT)
        return FaderAssignment();
    Mutex::Key key(m_mutex);
    return m_faderAssign[fader];
}

// Positions the faders in `faderMask` whose parameter lies in firstId..lastId; several faders may
// show the same one. The mask lets TakeFaderReport leave out the fader the operator is moving.
void SyncBaseTask::UpdateFaders(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, uint16_t faderMask)
{
    FaderFrame frame;
    for (int i = 0; i < FADER_COUNT; ++i) {
        const ParamAddress& address = m_faderAssign[i].address;
        if ((faderMask & (1u << i)) == 0 || address.type != type || address.group != group
            || address.id < firstId || address.id > lastId)
            continue;
        PositionFader(i, frame);
    }
    if (frame.mask)
        MoveFaders(frame);
}

void SyncBaseTask::PollFaders()
{
    SyncHost* host = SyncHost::Get();
    FaderState state;
    // The report goes first: it records the new value as shown, so the follow step does not drive
    // the fader away from where the operator put it.
    if (host && host->ReadFaders(m_owner, state))
        TakeFaderReport(state);
    FollowFaderValues();
}

void SyncBaseTask::FollowFaderValues()
{
    FaderFrame frame;
    for (int i = 0; i < FADER_COUNT; ++i) {
        const FaderAssignment& assign = m_faderAssign[i];
        if (!assign.IsDeviceParam())
            continue;
        const ParamAddress& address = assign.address;
        // Catches changes that did not call UpdateFaders themselves, such as those of
        // SetParamString.
        if (GetParamValue(address.type, address.group, address.id) != m_faderShownValue[i])
            PositionFader(i, frame);
    }
    if (frame.mask)
        MoveFaders(frame);
}

void SyncBaseTask::TakeFaderReport(const FaderState& state)
{
    for (int i = 0; i < FADER_COUNT; ++i) {
        if ((state.moved & (1u << i)) == 0)
            continue;
        const FaderAssignment& assign = m_faderAssign[i];
        const int position = state.position[i];
        if (!assign.IsDeviceParam()) {
            const int32_t value = ScaleFromFaderPosition(position, assign.minimum, assign.maximum);
            // A report that gives the same value does not raise the moved flag, so the page hears
            // only of real changes.
            if (value != m_faderValue[i].load()) {
                m_faderValue[i].store(value);
                m_faderMoved[i].store(1);
            }
            continue;
        }
        const ParamAddress address = assign.address;
        SyncParamScale scale;
        if (!m_owner || !m_owner->GetParamScale(address.type, address.group, address.id, scale))
            continue;
        // For a listed parameter the fader runs over indexes 0..valueCount - 1 instead of values.
        const bool listed = scale.valueCount >= 1;
        if (!listed && scale.minimum > scale.maximum)
            continue;   // an inverted range is never clamped into nor sent
        const int32_t lo = listed ? 0 : scale.minimum;
        const int32_t hi = listed ? scale.valueCount - 1 : scale.maximum;
        int32_t from = lo;
        int32_t to = hi;
        // With window 20, centre 50 and a plain range 0..100 the travel covers 40..60: position
        // 112 gives 50 and 224 gives 60.
        if (assign.window != 0) {
            const int32_t centre = Clamp(m_windowCentre[i], lo, hi);
            const int32_t half = assign.window / 2;
            from = centre - half;
            to = centre + half;
        }
        // Near an end the window may reach beyond the range: centre 95 gives 85..105, and the top
        // of the travel is clamped to 100.
        int32_t value = Clamp(ScaleFromFaderPosition(position, from, to), lo, hi);
        if (listed)
            value = m_owner->ParamIndexToValue(address.type, address.group, address.id, value);
        // This fader's bit is left out of the mask, so its motor does not work against the
        // operator's hand while other faders on the same parameter follow.
        ChangeParamValue(address.type, address.group, address.id, value,
                         static_cast<uint16_t>(ALL_FADERS & ~(1u << i)));
        // The fader stays where the operator left it and stands for what the mirror now holds.
        m_faderShownValue[i] = GetParamValue(address.type, address.group, address.id);
    }
    for (int i = 0; i < FADER_COUNT; ++i) {
        if ((state.touchChanged & (1u << i)) == 0)
            continue;
        // The state is stored before the flag that announces it. Touches are kept for all faders,
        // whatever they are assigned to.
        m_faderTouched[i].store((state.touched >> i) & 1);
        m_faderTouchChanged[i].store(1);
    }
}

bool SyncBaseTask::GetFaderValue(int fader, int32_t& value)
{
    if (fader < 0 || fader >= FADER_COUNT)
        return false;
    value = m_faderValue[fader].load();
    // Reading resets the flag, so a move is reported to one caller only; `value` is filled in
    // either way.
    return m_faderMoved[fader].exchange(0) != 0;
}

void SyncBaseTask::SetFaderValue(int fader, int32_t value)
{
    if (fader < 0 || fader >= FADER_COUNT)
        return;
    // Does not raise the moved flag, so GetFaderValue does not report the program's own store as
    // an operator's move.
    m_faderValue[fader].store(value);
    const FaderAssignment& assign = m_faderAssign[fader];
    if (assign.IsDeviceParam())
        return;
    FaderFrame frame;
    frame.mask = static_cast<uint8_t>(1u << fader);
    // Value 5 in 0..10 goes to position 5 * 224 / 10 = 112; a value outside the range goes to the
    // nearer end.
    frame.position[fader] = static_cast<uint8_t>(ScaleToFaderPosition(value, assign.minimum, assign.maximum));
    MoveFaders(frame);
}

bool SyncBaseTask::GetFaderTouch(int fader, bool& touched)
{
    if (fader < 0 || fader >= FADER_COUNT)
        return false;
    touched = m_faderTouched[fader].load() != 0;
    // True once per reported touch change, as the exchange resets the flag; `touched` holds the
    // latest state even when this returns false.
    return m_faderTouchChanged[fader].exchange(0) != 0;
}

#pragma once
// Messages of a System-Exclusive unit built byte by byte as the unit sends them, and a Wren task
// whose thread is not started: a test drives its steps under the task mutex and reads what it
// sent from the port it writes to (a list here).
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "platform/posix/Mutex.h"
#include "units/wren_finch/WrenSyncTask.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sysexkit {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t WREN = 0x4F;

// F0 00 3C 21 unit model command data F7.
inline Bytes Frame(uint8_t command, const Bytes& data, uint8_t model = WREN, uint8_t unit = 0)
{
    Bytes m = {0xF0, 0x00, 0x3C, 0x21, unit, model, command};
    m.insert(m.end(), data.begin(), data.end());
    m.push_back(0xF7);
    return m;
}

// Each byte as high nibble then low nibble, then (-(sum)) & 0x7F.
inline Bytes Packed(const Bytes& data)
{
    Bytes out;
    int sum = 0;
    for (uint8_t b : data) {
        out.push_back(b >> 4);
        out.push_back(b & 0x0F);
        sum += b;
    }
    out.push_back(static_cast<uint8_t>(-sum & 0x7F));
    return out;
}

inline void Put14(Bytes& m, int value)
{
    m.push_back(static_cast<uint8_t>((value >> 7) & 0x7F));
    m.push_back(static_cast<uint8_t>(value & 0x7F));
}

// 0x20: an edit preset (number 0) or a streamed one.
inline Bytes PresetData(uint8_t kind, int number, const Bytes& image)
{
    Bytes d = {kind};
    Put14(d, number);
    const Bytes p = Packed(image);
    d.insert(d.end(), p.begin(), p.end());
    return Frame(0x20, d);
}

// 0x29 for bank `bank`: without a name and count the unit has no such bank.
inline Bytes BankAnswer(uint8_t kind, int bank, const std::string& name, int count)
{
    Bytes d = {kind};
    Put14(d, bank * 128 + 1);
    Bytes data(34, 0);
    for (size_t i = 0; i < name.size() && i < 32; ++i)
        data[i] = static_cast<uint8_t>(name[i]);
    data[32] = static_cast<uint8_t>(count >> 8);
    data[33] = static_cast<uint8_t>(count & 0xFF);
    const Bytes p = Packed(data);
    d.insert(d.end(), p.begin(), p.end());
    return Frame(0x29, d);
}
inline Bytes NoBank(uint8_t kind, int bank)
{
    Bytes d = {kind};
    Put14(d, bank * 128 + 1);
    return Frame(0x29, d);
}

// 0x21: a header of `length` text bytes: the name, then the comment from byte 32.
inline Bytes Header(uint8_t kind, int number, const std::string& name, const std::string& comment = "", int length = 96)
{
    Bytes d = {kind};
    Put14(d, number);
    Put14(d, 0);
    Put14(d, length);
    Bytes text(static_cast<size_t>(length), 0);
    for (size_t i = 0; i < name.size() && i < 32 && i < text.size(); ++i)
        text[i] = static_cast<uint8_t>(name[i]);
    for (size_t i = 0; i < comment.size() && 32 + i < text.size(); ++i)
        text[32 + i] = static_cast<uint8_t>(comment[i]);
    const Bytes p = Packed(text);
    d.insert(d.end(), p.begin(), p.end());
    return Frame(0x21, d);
}

inline Bytes RangeEnd(uint8_t kind, int first, int count)
{
    Bytes d = {kind};
    Put14(d, first);
    Put14(d, count);
    return Frame(0x28, d);
}

inline Bytes PresetResult(uint8_t kind, int number, uint8_t command, uint8_t act, uint8_t result)
{
    Bytes d = {kind};
    Put14(d, number);
    d.insert(d.end(), {command, act, result});
    return Frame(0x2C, d);
}

// The decoded block of a sent raw (kind 127) 0x20 message, with its number; empty when it is not one.
inline Bytes SentRawBlock(const Bytes& m, int& number)
{
    number = -1;
    if (m.size() != 1036 || m[6] != 0x20 || m[7] != 127)
        return {};
    number = (m[8] << 7) | m[9];
    Bytes block;
    for (size_t i = 10; i + 1 < m.size() - 1; i += 2)
        block.push_back(static_cast<uint8_t>((m[i] << 4) | m[i + 1]));
    return block;
}

inline Bytes MediaResult(uint8_t type, uint8_t command, uint8_t act, uint8_t result, uint8_t percent)
{
    return Frame(0x2D, {0, type, command, act, result, percent});
}

// 0x22: one parameter value (14 bits, two's complement).
inline Bytes ParamValue(uint8_t type, uint8_t group, int id, int value)
{
    Bytes d = {type, group};
    Put14(d, id);
    Put14(d, value & 0x3FFF);
    return Frame(0x22, d);
}

// 0x2A: `type`, then (item, value) triples; `overload` sets bit 6 of the high byte.
struct Triple {
    uint8_t item;
    int value;
    bool overload = false;
};
inline Bytes Meters(uint8_t type, const std::vector<Triple>& triples)
{
    Bytes d = {type};
    for (const Triple& t : triples) {
        const int v = t.value & 0x1FFF;
        d.push_back(t.item);
        d.push_back(static_cast<uint8_t>(((v >> 7) & 0x3F) | (t.overload ? 0x40 : 0)));
        d.push_back(static_cast<uint8_t>(v & 0x7F));
    }
    return Frame(0x2A, d);
}

inline std::string Hex(const Bytes& m)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : m) {
        if (!s.empty())
            s.push_back(' ');
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 0x0F]);
    }
    return s;
}

// `m` as a unit of model `model` sends it.
inline Bytes ForModel(Bytes m, uint8_t model)
{
    if (m.size() > 5)
        m[5] = model;
    return m;
}

// A family's task that keeps what it sends.
template <class Task>
class Recording : public Task {
public:
    explicit Recording(DeviceBaseBall* ball) : Task(ball) {}

    bool SendMidi(const uint8_t* bytes, int length) override
    {
        sent.emplace_back(bytes, bytes + length);
        return true;
    }
    void Feed(const Bytes& m)
    {
        Mutex::Key key(this->GetMutex());
        this->DispatchSysEx(m.data(), static_cast<int>(m.size()));
    }
    // The command bytes of what was sent since the last call, e.g. "G G G E".
    std::string TakeSent()
    {
        std::string s;
        for (const Bytes& m : sent) {
            if (!s.empty())
                s.push_back(' ');
            s.push_back(m.size() > 6 ? static_cast<char>(m[6]) : '?');
        }
        sent.clear();
        return s;
    }

    std::vector<Bytes> sent;
};
using RecordingWren = Recording<WrenSyncTask>;

// A ball for the task to belong to; never created on a root.
class UnitBall : public DeviceBaseBall {
public:
    UnitBall() : DeviceBaseBall(DEVICE_WREN, 0, "0007_Wren") {}
};

}  // namespace sysexkit

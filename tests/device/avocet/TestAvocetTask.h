#pragma once
// A test family on the Avocet base: one group (preset type 0, group 0) of a version, a gain, a mode,
// a bypass and a 16-character name in four character parameters, read as one block from word
// address 0x1000 (four bytes per parameter) after every synchronisation and written as the
// operator changes them; meters {8, n + 3, address, n values} kept by index; the library's bank
// commands 4 to 7 sent as the unit's bank commands 0 to 3; when askBanks is set, the banks of preset types 0 and 1
// (factory and user bank 0) asked for after every synchronisation and again after a bank command
// that changed the bank list or a preset command that stored, named or deleted a preset, each
// valid bank's presets asked for when it is reported.
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/avocet/AvocetSyncTask.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace devtest {

class TestAvocetTask : public AvocetSyncTask {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 0;
    enum : int32_t { A_VERSION = 0, A_GAIN = 1, A_MODE = 2, A_BYPASS = 3, A_NAME_FIRST = 4, A_NAME_LAST = 7, A_PARAMS = 8 };
    static constexpr uint32_t BASE_ADDRESS = 0x1000;
    static constexpr int METERS = 8;
    static constexpr uint32_t HVMSG_WRITE = 1;
    static constexpr uint32_t HVMSG_READ = 2;
    static constexpr uint32_t HVMSG_BANK_INFO = 17;
    static constexpr int BANK_TYPES = 2;

    explicit TestAvocetTask(DeviceBaseBall* ball) : AvocetSyncTask(ball) {}
    ~TestAvocetTask() override { Stop(); }

    static uint32_t Address(int32_t id) { return BASE_ADDRESS + 4 * static_cast<uint32_t>(id); }

    void Process() override
    {
        if (TakeResync()) {
            ResetSyncState();
            const uint32_t read[] = {HVMSG_READ, 4, BASE_ADDRESS, A_PARAMS};
            SendHvMsg(read, 4);
            if (MeterService())
                MeterService()->logOn(1, ControlService() ? ControlService()->getConnectionIndex() : -1);
            StartMeterDeadline();
            requests.fetch_add(1);
            if (askBanks.load())
                RequestBanks();
        } else if (askBanks.load() && (IsBankListChanged() || reask.load())) {
            ClearBankListChanged();
            reask.store(false);
            RequestBanks();
        }
        DrainHvMsgData();
        DrainHvMsgMeterData();
        processes.fetch_add(1);
    }

    bool SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value) override
    {
        if (type != TYPE || group != GROUP || id < 0 || id >= A_PARAMS)
            return false;
        const uint32_t write[] = {HVMSG_WRITE, 4, Address(id), static_cast<uint32_t>(value)};
        SendHvMsg(write, 4);
        return true;
    }

    void SendParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text) override
    {
        if (type != TYPE || group != GROUP || firstId < A_NAME_FIRST || lastId > A_NAME_LAST || firstId > lastId)
            return;
        uint32_t write[3 + A_PARAMS] = {HVMSG_WRITE, 0, Address(firstId)};
        const int params = lastId - firstId + 1;
        bool ended = !text;
        for (int p = 0; p < params; ++p) {
            uint32_t value = 0;
            for (int b = 0; b < 4 && !ended; ++b) {
                const uint8_t c = static_cast<uint8_t>(text[4 * p + b]);
                ended = c == 0;
                value |= static_cast<uint32_t>(c) << (8 * b);
            }
            SetParamValue(type, group, firstId + p, static_cast<int32_t>(value));
            write[3 + p] = value;
        }
        write[1] = static_cast<uint32_t>(3 + params);
        SendHvMsg(write, 3 + params);
    }

    // {2, n + 3, address, n values}: values of the block's parameters go to the mirror.
    void ParseHvMsgCmdRspRead(std::span<const uint32_t> message) override
    {
        if (message.size() < 3 || message[2] < BASE_ADDRESS || (message[2] - BASE_ADDRESS) % 4 != 0)
            return;
        const uint32_t first = (message[2] - BASE_ADDRESS) / 4;
        for (size_t i = 3; i < message.size(); ++i) {
            const uint64_t id = first + (i - 3);
            if (id >= A_PARAMS)
                break;
            SetParamValue(TYPE, GROUP, static_cast<int32_t>(id), static_cast<int32_t>(message[i]));
        }
        reads.fetch_add(1);
    }

    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override
    {
        for (size_t i = 3; i < message.size() && i - 3 < METERS; ++i)
            SetMeterValue(0, static_cast<int>(i - 3), static_cast<int32_t>(message[i]));
        meterMessages.fetch_add(1);
    }
    void SetMeterValue(int, int index, int32_t value) override
    {
        if (index >= 0 && index < METERS && meters[index].exchange(value) != value)
            m_meterRefresh.store(1);
    }

    // Preset `number` of bank 0 of (type, id): 0 recall, 1 store, 2 delete; a store or a delete
    // asks for the banks again.
    void UIPresetCommand(int type, int id, int number, int command) override
    {
        if (command == 0)
            SendPresetRecall(type, id, 0, number, 0);
        else if (command == 1)
            SendPresetStore(type, id, 0, number, 0);
        else if (command == 2)
            SendPresetDelete(type, id, 0, number);
        reask.store(reask.load() || command == 1 || command == 2);
        presetCommands.fetch_add(1);
    }

    void UIBankCommand(int bank, int type, int number, int command, const char* name) override
    {
        if (command == 3) {
            SendPresetNameCmd(type, 1, bank, number, name);
            reask.store(true);
        }
        else if (command >= 4 && command <= 7)   // the library numbers user banks from 32
            SendPresetCmdBankCmd(type, 1, bank >= 32 ? bank - 32 : bank, command - 4);
    }

    bool IsSynchronized() override { return GetComState() == COMSTATE_RUNNING && reads.load() > 0; }
    int GetPresetsPerBank() override { return 32; }

    // Mutex held: the directory is emptied and the banks of every type asked for.
    void RequestBanks()
    {
        ClearDirectory();
        for (uint32_t type = 0; type < BANK_TYPES; ++type)
            for (uint32_t id = 0; id < 2; ++id) {
                const uint32_t ask[] = {HVMSG_BANK_INFO, 5, type, id, 0};
                SendHvMsg(ask, 5);
            }
        bankRequests.fetch_add(1);
    }

    // What the base's handlers were given, for the tests; a valid bank's presets are asked for.
    void ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message) override
    {
        Note(17, message);
        if (FileBankReply(message) && message[6] != 0 && message[5] > 0)
            RequestPresetHeader(static_cast<int32_t>(message[2]), static_cast<int32_t>(message[3]),
                                static_cast<int32_t>(message[4]), 0, static_cast<int32_t>(message[5]));
    }
    void ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message) override
    {
        Note(18, message);
        FilePresetReply(message);
    }
    void ParseHvMsgCmdProgramReport(std::span<const uint32_t> message) override { Note(30, message); }
    void ParseHvMsgCmdShortTermOver(std::span<const uint32_t> message) override { Note(31, message); }

    std::atomic<int> requests{0};
    std::atomic<int> bankRequests{0};
    std::atomic<bool> askBanks{false};   // set before the link comes up
    std::atomic<bool> reask{false};      // a preset command changed the unit's banks
    std::atomic<int> presetCommands{0};
    std::atomic<int> processes{0};
    std::atomic<int> reads{0};
    std::atomic<int> meterMessages{0};
    std::atomic<int32_t> meters[METERS] = {};
    std::atomic<uint32_t> lastHandled{0};     // command id of the last message a family handler got
    std::atomic<uint32_t> lastHandledWords{0};

private:
    void Note(uint32_t id, std::span<const uint32_t> message)
    {
        lastHandled.store(id);
        lastHandledWords.store(static_cast<uint32_t>(message.size()));
    }
};

}  // namespace devtest

#pragma once
#include "comm/sync/SyncBaseTask.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// A synchronisation task with no link and no thread body, over the base's parameter mirror: what it
// would send is recorded and its stores are counted. The tests declare the groups they use.
// `sent` and `stores` change under the task mutex, like the mirror's marks.
class FakeMirrorTask : public SyncBaseTask {
public:
    using Bytes = std::vector<uint8_t>;
    // Changed ids by (type, group), ascending.
    using Changes = std::map<std::pair<uint8_t, uint8_t>, std::vector<int32_t>>;

    explicit FakeMirrorTask(SyncOwner* owner, uint8_t unit = 0x10, uint8_t model = SysEx::MODEL_WREN);
    ~FakeMirrorTask() override;

    // Ids 0..idCount-1 of (type, group) in the mirror; before the task is used.
    FakeMirrorTask& WithGroup(uint8_t type, uint8_t group, int32_t idCount);
    // A value the device held before the test began: stored unmarked. Drops every mark made so far.
    void Seed(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // What the device ball's tick takes: the changes since the last take, copied and cleared under the mutex.
    Changes CollectChanges();

    bool SendMidi(const uint8_t* bytes, int length) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;

    using SyncBaseTask::TakeResync;

    std::vector<Bytes> sent;
    bool sendResult = true;
    int stores = 0;   // SetParamValue calls, stored or not
};

/*
 * Runs the real base-class mirror for tests: a test declares groups, seeds values, acts, then
 * looks at `sent`, `stores` or the collected changes.
 */
#include "tests/support/FakeMirrorTask.h"

FakeMirrorTask::FakeMirrorTask(SyncOwner* owner, uint8_t unit, uint8_t model) : SyncBaseTask(owner)
{
    SetSysExAddress(unit, model);
}

FakeMirrorTask::~FakeMirrorTask()
{
    // Stops while this class's overrides and members still exist; after this body virtual calls
    // would no longer reach them.
    Stop();
}

FakeMirrorTask& FakeMirrorTask::WithGroup(uint8_t type, uint8_t group, int32_t idCount)
{
    GetMirror().AddGroup(type, group, idCount);
    return *this;
}

void FakeMirrorTask::Seed(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    Mutex::Key key(GetMutex());
    GetMirror().Set(type, group, id, value);
    // Taken under the same lock as the store, so no other holder of the mutex sees the seeded
    // value marked.
    std::vector<ParamAddress> dropped;
    GetMirror().TakeChanges(dropped);
}

FakeMirrorTask::Changes FakeMirrorTask::CollectChanges()
{
    std::vector<ParamAddress> changes;
    TakeParamChanges(changes);
    Changes out;
    for (const ParamAddress& a : changes)
        out[{a.type, a.group}].push_back(a.id);
    return out;
}

bool FakeMirrorTask::SendMidi(const uint8_t* bytes, int length)
{
    sent.emplace_back(bytes, bytes + length);
    return sendResult;
}

void FakeMirrorTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    ++stores;
    SyncBaseTask::SetParamValue(type, group, id, value);
}

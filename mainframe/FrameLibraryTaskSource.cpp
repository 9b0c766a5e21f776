/*
 * Passes the library pages' questions and commands on to the frame's synchronisation task. Each
 * method fetches the task anew through Task() and keeps no pointer between calls, so a frame that
 * loses its task is noticed at the next call. Without a task the answers are false, zero or, for
 * the filter questions, true.
 */
#include "mainframe/FrameLibraryTaskSource.h"

#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"

#include <span>

SyncTask* FrameLibraryTaskSource::Task() const
{
    return m_frame ? m_frame->GetFrameTask() : nullptr;
}

bool FrameLibraryTaskSource::IsSynchronized()
{
    // Fetched once per call, so the null test and the use see the same pointer.
    SyncTask* task = Task();
    return task && task->IsSynchronized();
}

uint32_t FrameLibraryTaskSource::GetBankDirChangeCount()
{
    SyncTask* task = Task();
    // The count can drop back to 0 when the task goes away, so it is not sure to keep rising.
    return task ? task->GetBankDirChangeCount() : 0;
}

uint32_t FrameLibraryTaskSource::GetPresetDirChangeCount()
{
    SyncTask* task = Task();
    return task ? task->GetPresetHeaderChangeCount() : 0;
}

bool FrameLibraryTaskSource::HasBankCategories()
{
    SyncTask* task = Task();
    return task && task->HasBankCategories();
}

bool FrameLibraryTaskSource::CopyBankInfo(int type, int index, BankInfo& out)
{
    SyncTask* task = Task();
    return task && task->CopyBankInfo(type, index, out);
}

bool FrameLibraryTaskSource::GetPresetHeader(int type, int bank, int k, PresetHeader& out)
{
    SyncTask* task = Task();
    return task && task->GetPresetHeader(type, bank, k, out);
}

bool FrameLibraryTaskSource::GetPresetHeaderByNumber(int type, int number, BankInfo& bank, PresetHeader& header)
{
    SyncTask* task = Task();
    return task && task->GetPresetHeaderByNumber(type, number, 0, bank, header);
}

bool FrameLibraryTaskSource::IsBankFilteredOut(int type, int bank)
{
    SyncTask* task = Task();
    // No task reads as an empty bank, the opposite default to the other yes-or-no calls. The empty
    // span passes no filter bytes.
    return !task || task->IsBankFilteredOut(type, bank, std::span<const uint8_t>());
}

bool FrameLibraryTaskSource::IsRangeFilteredOut(int type, int first, int count)
{
    SyncTask* task = Task();
    return !task || task->IsRangeFilteredOut(type, first, count, std::span<const uint8_t>());
}

bool FrameLibraryTaskSource::PresetCommand(int type, int number, int command)
{
    SyncTask* task = Task();
    return task && task->PresetCommand(type, number, command, 1);
}

uint32_t FrameLibraryTaskSource::GetRecallAckCount()
{
    SyncTask* task = Task();
    return task ? task->GetRecallAckCount() : 0;
}

uint8_t FrameLibraryTaskSource::GetLastRecallResult()
{
    SyncTask* task = Task();
    return task ? task->GetLastRecallResult() : 0;
}

/*
 * Keeps one unit's link alive on a thread of its own and carries messages and file transfers over
 * it. Act makes passes under the task mutex, and each pass moves m_ComState on through connecting,
 * sign-on, meter link and running, or serves the upload states. While running, a shared beat may
 * make the passes through RunBeat, which returns work to Act through m_handback. Received words go
 * from a service's ring to a read buffer and then to the parser; sent ones pass m_paced, which may
 * hold them back. Transfers run outside the mutex, so commands can still be sent meanwhile.
 */
#include "device/avocet/AvocetSyncTask.h"

#include "comm/net/FtpSession.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/UiFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

AvocetSyncTask::AvocetSyncTask(DeviceBaseBall* ball) : SyncBaseTask(ball), m_ball(ball)
{
    DeviceHost* host = DeviceHost::Get();
    // Without a host the controller does not count as first generation, so transfers are
    // attempted.
    m_firstGenerationController = host && host->GetHardwareMode() == FIRST_GENERATION_CONTROLLER;
    ResetSyncState();
    GetTransfer().SetResult(0, 0);
    GetTransfer().SetResult(1, 0);
    m_finishedTransferCount.store(0);
}

AvocetSyncTask::~AvocetSyncTask()
{
    // Stopped before the key is taken: Act needs the same mutex for its passes and could not
    // finish one while it is held here.
    Stop();
    Mutex::Key key(GetMutex());
    CloseServices();
}

// Empties the read buffers, the service queues and the paced queue together, so that half a
// message from before is not joined to words that come after. The services stay open, and the
// preset directory and reply counts are left as they are.
void AvocetSyncTask::ResetSyncState()
{
    m_versionConflict.store(0);
    m_retrievalError.store(0);
    m_requestStage = 0;
    m_requestStep = 0;
    m_requestRetryCount = 0;
    m_meterRefresh.store(0);
    m_hvMsgRead = ReadBuffer{};
    m_hvMsgMeterRead = ReadBuffer{};
    if (m_meter)
        m_meter->clearRing();
    if (m_hvmsg)
        m_hvmsg->clearSendQueue();
    m_paced.Clear();
}

void AvocetSyncTask::CloseServices()
{
    if (m_meter) {
        if (m_meter->isConnected())
            m_meter->servDisconnect();
        m_meter.reset();
    }
    if (m_hvmsg) {
        if (m_hvmsg->isConnected())
            m_hvmsg->servDisconnect();
        m_hvmsg.reset();
    }
    // In COMSTATE_NONE the switch in Act does nothing; a moved services stamp makes
    // TakeOverServices open the link again.
    m_ComState.store(COMSTATE_NONE);
}

// ---- base behaviour of the families' operations ----

void AvocetSyncTask::SetMeterValue(int, int, int32_t) {}
void AvocetSyncTask::ParseHvMsgCmdRspRead(std::span<const uint32_t>) {}
void AvocetSyncTask::ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message)
{
    FileBankReply(message);
}

void AvocetSyncTask::ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message)
{
    FilePresetReply(message);
}

// The change count moves only once the directory has taken the reply, so whoever compares counts
// is not sent to reread for a refused message.
bool AvocetSyncTask::FileBankReply(std::span<const uint32_t> message)
{
    if (!m_directory.PutBankReply(message)) {
        SysLog::Write("ERROR: AvocetSyncTask::FileBankReply(): bank reply of %i words not filed",
                      static_cast<int>(message.size()));
        return false;
    }
    m_bankDirChangeCount.fetch_add(1);
    return true;
}

bool AvocetSyncTask::FilePresetReply(std::span<const uint32_t> message)
{
    if (!m_directory.PutHeaderReply(message))
        return false;
    m_presetHeaderChangeCount.fetch_add(1);
    return true;
}

// Moves the same count as FilePresetReply, so one comparison tells a watcher of added and removed
// headers alike.
bool AvocetSyncTask::RemovePresetReply(std::span<const uint32_t> message)
{
    if (!m_directory.RemoveHeaderReply(message))
        return false;
    m_presetHeaderChangeCount.fetch_add(1);
    return true;
}

void AvocetSyncTask::ClearDirectory()
{
    m_directory.Clear();
    m_bankDirChangeCount.fetch_add(1);
}

// Copies the whole directory under the mutex, because passes holding that mutex file replies into
// it. The caller can then read its copy without a lock.
void AvocetSyncTask::CopyDirectory(AvocetPresetDirectory& out)
{
    Mutex::Key key(GetMutex());
    out = m_directory;
}
void AvocetSyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t>) {}
void AvocetSyncTask::ParseHvMsgCmdProgramReport(std::span<const uint32_t>) {}
void AvocetSyncTask::ParseHvMsgCmdShortTermOver(std::span<const uint32_t>) {}
bool AvocetSyncTask::CopyPresetBankInfo(int, int, AvocetBankInfo&) { return false; }
bool AvocetSyncTask::CopyPresetHeader(int, int, int, AvocetPresetHeader&) { return false; }
bool AvocetSyncTask::IsPresetRangeEmpty(int, int, int, int) { return true; }
void AvocetSyncTask::UIPresetCommand(int, int, int, int) {}
void AvocetSyncTask::UIBankCommand(int, int, int, int, const char*) {}
void AvocetSyncTask::SendParamString(uint8_t, uint8_t, int32_t, int32_t, const char*) {}

// ---- read buffers ----

uint32_t AvocetSyncTask::Append(ReadBuffer& buffer, std::span<const uint32_t> words)
{
    uint32_t taken = 0;
    for (const uint32_t word : words) {
        if (buffer.indexWr >= HVMSG_READ_BUF_ITEMS) {
            // Unread words move to the front; a buffer full of them waits for the parser.
            if (buffer.indexRd == 0)
                break;
            // With indexRd at 10, the unread words move down 10 places and make room for 10 more.
            // Source and target can overlap, hence memmove and not memcpy.
            const uint32_t unread = buffer.indexWr - buffer.indexRd;
            std::memmove(buffer.words, buffer.words + buffer.indexRd, unread * sizeof(uint32_t));
            buffer.indexRd = 0;
            buffer.indexWr = unread;
        }
        buffer.words[buffer.indexWr++] = word;
        ++taken;
    }
    return taken;
}

uint32_t AvocetSyncTask::AppendHvMsgWords(std::span<const uint32_t> words)
{
    return Append(m_hvMsgRead, words);
}

uint32_t AvocetSyncTask::AppendHvMsgMeterWords(std::span<const uint32_t> words)
{
    return Append(m_hvMsgMeterRead, words);
}

template <class Service>
bool AvocetSyncTask::ReadItems(Service* service, ReadBuffer& buffer)
{
    // A missing or closed service counts as no data, which ends the drain loops.
    if (!service || !service->isConnected())
        return false;
    bool moved = false;
    uint32_t word = 0;
    // A word is taken off the ring only when there is room for it.
    while ((buffer.indexWr < HVMSG_READ_BUF_ITEMS || buffer.indexRd > 0) && service->readWord(word)) {
        // Append cannot refuse this word: the loop condition has found either room at the end or
        // read words that can be shifted out. Without that check a word already off the ring would
        // be lost.
        Append(buffer, std::span<const uint32_t>(&word, 1));
        moved = true;
    }
    return moved;
}

bool AvocetSyncTask::ReadHvMsgItems()
{
    return ReadItems(m_hvmsg.get(), m_hvMsgRead);
}

bool AvocetSyncTask::ReadHvMsgMeterItems()
{
    return ReadItems(m_meter.get(), m_hvMsgMeterRead);
}

void AvocetSyncTask::DrainHvMsgData()
{
    // Reading and parsing alternate because the ring may hold more than the buffer takes at once.
    // The loop ends when a read moves nothing; an unfinished message stays in the buffer for the
    // next call.
    while (ReadHvMsgItems())
        ParseHvMsgData();
}

void AvocetSyncTask::DrainHvMsgMeterData()
{
    while (ReadHvMsgMeterItems())
        ParseHvMsgMeterData();
}

void AvocetSyncTask::ParseHvMsgData()
{
    ParseBuffer(m_hvMsgRead, false);
}

void AvocetSyncTask::ParseHvMsgMeterData()
{
    ParseBuffer(m_hvMsgMeterRead, true);
}

// Cuts the buffer into messages, each starting with an id and a total length. After a bad header
// it drops one word at a time until a pair looks right. On the meter link, some other word x
// followed by HVMSG_METER_CMD, 4, a, b loses just x, and the next four words are read as one
// message.
void AvocetSyncTask::ParseBuffer(ReadBuffer& buffer, bool meter)
{
    // The length word counts the two header words, so 0 and 1 cannot be right.
    const auto acceptable = [meter](uint32_t id, uint32_t items) {
        return (meter ? id == HVMSG_METER_CMD : id < HVMSG_CMD_LIMIT) && items >= 2 && items <= HVMSG_MAX_ITEMS;
    };
    uint32_t count = buffer.indexWr - buffer.indexRd;
    while (count >= 2) {
        while (count >= 2 && !acceptable(buffer.words[buffer.indexRd], buffer.words[buffer.indexRd + 1])) {
            const uint32_t id = buffer.words[buffer.indexRd];
            const uint32_t items = buffer.words[buffer.indexRd + 1];
            if (meter)
                SysLog::Write("ERROR: AvocetSyncTask::ParseHvMsgMeterData() discarding data - hvmsg id:%i items:%i",
                              static_cast<int>(id), static_cast<int>(items));
            else
                SysLog::Write("ERROR: AvocetSyncTask::ParseHvMsgData() discarding data - hvmsg id:%i items:%i",
                              static_cast<int>(id), static_cast<int>(items));
            ++buffer.indexRd;
            --count;
        }
        if (count < 2)
            break;
        const uint32_t id = buffer.words[buffer.indexRd];
        const uint32_t items = buffer.words[buffer.indexRd + 1];
        // An unfinished message stays where it is: with a length of 7 and 5 words present, all
        // five wait for the next read. This needs HVMSG_MAX_ITEMS to be no larger than the buffer,
        // or a long message could not become complete.
        if (count < items) {
            SysLog::Write(meter ? "ParseHvMsgMeterData itemsRemaining:%i < items:%i (cmd id:%i)"
                                : "ParseHvMsgData itemsRemaining:%i < items:%i (cmd id:%i)",
                          static_cast<int>(count), static_cast<int>(items), static_cast<int>(id));
            return;
        }
        // A view into the read buffer, valid for the handler's call only: later reads shift or
        // overwrite these words, so a handler must copy what it wants to keep.
        const std::span<const uint32_t> message(buffer.words + buffer.indexRd, items);
        if (meter) {
            // Each meter message pushes the deadline on; when none comes in time, RunningPass
            // connects the meter service again.
            m_meterDeadline.store(m_passTime + METER_DEADLINE_MS);
            ParseHvMsgMeterCmd(message);
        } else {
            ParseHvMsgCmd(message);
        }
        buffer.indexRd += items;
        count -= items;
    }
    // A single word left over (a header's first half) waits too; only an empty buffer starts again.
    if (count == 0) {
        buffer.indexRd = 0;
        buffer.indexWr = 0;
    }
}

// ---- dispatch ----

void AvocetSyncTask::ParseHvMsgCmd(std::span<const uint32_t> message)
{
    if (message.size() < 2)
        return;
    switch (message[0]) {
    case 2:
        ParseHvMsgCmdRspRead(message);
        break;
    case 17:
        ParseHvMsgCmdPresetBankInfo(message);
        break;
    case 18:
        ParseHvMsgCmdPresetHeader(message);
        break;
    case 19:
        ParsePresetReply(message);
        break;
    // These ids are the store, delete and name commands sent further down. Their messages need no
    // action, but listing them keeps them out of the unknown id error.
    case 20:
    case 21:
    case 22:
        break;
    case 27:
        ParseBankReply(message);
        break;
    case 30:
        ParseHvMsgCmdProgramReport(message);
        break;
    case 31:
        ParseHvMsgCmdShortTermOver(message);
        break;
    default:
        SysLog::Write("ERROR: AvocetSyncTask::ParseHvMsgCmd(): Unknown hvmsg id:%i", static_cast<int>(message[0]));
        break;
    }
}

void AvocetSyncTask::ParsePresetReply(std::span<const uint32_t> message)
{
    if (message.size() < 8) {
        SysLog::Write("ERROR: AvocetSyncTask::ParseHvMsgCmd(): preset reply of %i words", static_cast<int>(message.size()));
        return;
    }
    // The first result is in word 7. An 11 word reply carries three more in words 8 to 10; with
    // another length, slots 1 to 3 keep their earlier values.
    m_presetReplyResult[0].store(static_cast<uint8_t>(message[7] & 0xFF));
    if (message.size() == 11)
        for (int i = 1; i < 4; ++i)
            m_presetReplyResult[i].store(static_cast<uint8_t>(message[7 + i] & 0xFF));
    // Counted after the results are stored, so whoever sees the count move finds this reply's
    // results.
    m_presetCommandReplyCount.fetch_add(1);
}

void AvocetSyncTask::ParseBankReply(std::span<const uint32_t> message)
{
    if (message.size() < 7) {
        SysLog::Write("ERROR: AvocetSyncTask::ParseHvMsgCmd(): bank reply of %i words", static_cast<int>(message.size()));
        return;
    }
    const int32_t result = static_cast<int32_t>(message[6]);
    SysLog::Write("ParseHvMsgCmd preset bankcmd result:%i", static_cast<int>(result));
    m_bankCmdResult.store(result);
    // Moved after the result is stored: RunBankCommand waits for this count and then reads
    // m_bankCmdResult.
    m_bankCmdReplyCount.fetch_add(1);
    // Word 5 is where SendPresetCmdBankCmd puts the command. Values 1 and 3 mark the bank list as
    // changed, whatever the result was.
    if (message[5] == 1 || message[5] == 3)
        m_bankListChanged.store(1);
}

// ---- senders ----

void AvocetSyncTask::SendHvMsg(const uint32_t* words, int count)
{
    Mutex::Key key(GetMutex());
    SendOrQueue(words, count, false);
}

void AvocetSyncTask::SendHvMsgPaced(const uint32_t* words, int count)
{
    Mutex::Key key(GetMutex());
    SendOrQueue(words, count, true);
}

// Sends at once, queues, or drops. Without a connected control service the message is dropped
// silently; with a full queue it is dropped with a log line. The caller holds the mutex, since
// m_paced is shared with the passes.
void AvocetSyncTask::SendOrQueue(const uint32_t* words, int count, bool paced)
{
    if (!m_hvmsg || !m_hvmsg->isConnected() || !words || count <= 0)
        return;
    // First, because a write that has finished since may settle the pause MayLeaveNow is about to
    // judge.
    NotePacedWrite();
    if (m_paced.MayLeaveNow(paced, BeatWait::NowNs())) {
        HandOver(words, count);
        return;
    }
    if (!m_paced.Queue(std::span<const uint32_t>(words, static_cast<size_t>(count)), paced))
        SysLog::Write("ERROR: AvocetSyncTask::SendHvMsg(): %i messages wait, command %u dropped",
                      static_cast<int>(AvocetPacedSends::MAX_WAITING), words[0]);
}

void AvocetSyncTask::SendDuePaced()
{
    if (!m_paced.IsWaiting())
        return;
    // Messages still waiting when the link goes down are thrown away, so that old commands do not
    // reach the unit over a later connection.
    if (!m_hvmsg || !m_hvmsg->isConnected()) {
        m_paced.Clear();
        return;
    }
    NotePacedWrite();
    m_paced.SendDue(BeatWait::NowNs(), [this](std::span<const uint32_t> words) {
        HandOver(words.data(), static_cast<int>(words.size()));
    });
}

void AvocetSyncTask::HandOver(const uint32_t* words, int count)
{
    m_hvmsg->sendHvMsg(words, count);
    // A paced message's pause starts at its write; one handed over behind it is waited for too.
    if (m_paced.AwaitsWrite())
        m_pacedTo = m_hvmsg->getQueuedTo();
}

void AvocetSyncTask::NotePacedWrite()
{
    uint64_t writtenNs = 0;
    // The pause is counted from the time the service reports for the write, not from now, so
    // noticing it late does not lengthen it.
    if (m_paced.AwaitsWrite() && m_hvmsg && m_hvmsg->getWrittenTo(m_pacedTo, writtenNs))
        m_paced.Written(writtenNs);
}

// Sleeps until the next waiting message is due and returns true, or returns false at once when
// none waits. The mutex is held just to work out the time, so other threads can send during the
// sleep. Only a running link lets the hurry event cut the sleep short.
bool AvocetSyncTask::WaitForPacedSend(bool running)
{
    uint64_t due = 0;
    {
        Mutex::Key key(GetMutex());
        NotePacedWrite();
        due = m_paced.NextDueNs(BeatWait::NowNs());
    }
    if (due == 0)
        return false;
    BeatWait::TaskWaitUntil(*this, running ? HurryEvent() : nullptr, nullptr, due);
    return true;
}

namespace {
uint32_t W(int32_t v)
{
    return static_cast<uint32_t>(v);
}
}  // namespace

void AvocetSyncTask::RequestPresetHeader(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    // Each command starts with its id and its length in words, header included: five arguments
    // make 7, four make 6. A new argument must raise both the length word and the count passed to
    // SendHvMsg.
    const uint32_t words[] = {18, 7, W(a1), W(a2), W(a3), W(a4), W(a5)};
    SendHvMsg(words, 7);
}

void AvocetSyncTask::SendPresetRecall(int32_t type, int32_t id, int32_t bank, int32_t number, int32_t flag)
{
    const uint32_t words[] = {19, 7, W(type), W(id), W(bank), W(number), W(flag)};
    SendHvMsg(words, 7);
}

void AvocetSyncTask::SendPresetStore(int32_t type, int32_t id, int32_t bank, int32_t number, int32_t flag)
{
    const uint32_t words[] = {20, 7, W(type), W(id), W(bank), W(number), W(flag)};
    SendHvMsg(words, 7);
}

void AvocetSyncTask::SendPresetDelete(int32_t type, int32_t id, int32_t bank, int32_t number)
{
    const uint32_t words[] = {21, 6, W(type), W(id), W(bank), W(number)};
    SendHvMsg(words, 6);
}

void AvocetSyncTask::SendPresetNameCmd(int32_t type, int32_t id, int32_t bank, int32_t number, const char* name)
{
    // The words not named here start at zero, and words 6 to 13 hold 32 bytes of name, so
    // PRESET_NAME_MAX must not exceed 32. The name "AB" makes word 6 0x4241 and leaves the rest
    // zero.
    uint32_t words[14] = {22, 14, W(type), W(id), W(bank), W(number)};
    // As in memory: the first character in the least significant byte of word 6.
    const size_t length = name ? strnlen(name, PRESET_NAME_MAX) : 0;
    for (size_t i = 0; i < length; ++i)
        words[6 + i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(name[i])) << (8 * (i % 4));
    SendHvMsg(words, 14);
}

void AvocetSyncTask::SendPresetCmdBankCmd(int32_t type, int32_t id, int32_t number, int32_t command)
{
    SysLog::Write("SendPresetCmdBankCmd - type:%i id:%i number:%i cmd:%i", static_cast<int>(type), static_cast<int>(id),
                  static_cast<int>(number), static_cast<int>(command));
    const uint32_t words[] = {27, 6, W(type), W(id), W(number), W(command)};
    SendHvMsg(words, 6);
}

// ---- texts ----

std::string AvocetSyncTask::GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId)
{
    Mutex::Key key(GetMutex());
    std::string text;
    if (lastId < firstId)
        return text;
    // Counted in 64 bits, since the distance between two 32 bit ids can overflow. The cap keeps a
    // far too wide range from becoming a very long loop under the mutex.
    const int64_t params = std::min<int64_t>(int64_t(lastId) - firstId + 1, PARAM_STRING_MAX_PARAMS);
    for (int64_t i = 0; i < params; ++i) {
        const uint32_t value = static_cast<uint32_t>(GetParamValue(type, group, static_cast<int32_t>(firstId + i)));
        for (int b = 0; b < 4; ++b) {
            // Four characters per parameter, lowest byte first: 0x00434241 adds "ABC" and its zero
            // byte ends the text.
            const char c = static_cast<char>((value >> (8 * b)) & 0xFF);
            if (c == 0)
                return text;
            text.push_back(c);
        }
    }
    return text;
}

void AvocetSyncTask::SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text)
{
    Mutex::Key key(GetMutex());
    // The base SendParamString does nothing; a family that can write texts overrides it and is
    // called with the mutex held.
    SendParamString(type, group, firstId, lastId, text);
}

bool AvocetSyncTask::GetIpAddressText(char* buffer, int size)
{
    Mutex::Key key(GetMutex());
    if (!m_hvmsg || !buffer || size <= 0)
        return false;
    const uint32_t a = m_hvmsg->getAddress();
    // The highest byte comes first. A short buffer gets a cut, terminated text and the result is
    // still true; 16 bytes hold the longest address.
    std::snprintf(buffer, static_cast<size_t>(size), "%d.%d.%d.%d", static_cast<int>(a >> 24), static_cast<int>((a >> 16) & 0xFF),
                  static_cast<int>((a >> 8) & 0xFF), static_cast<int>(a & 0xFF));
    return true;
}

// ---- upload mode ----

bool AvocetSyncTask::EnterUploadMode()
{
    {
        // Both states change under one key, so a pass cannot find upload mode with the sub state
        // of an earlier upload. The key is released before the wait, because the pass that answers
        // needs it.
        Mutex::Key key(GetMutex());
        m_ComState.store(COMSTATE_UPLOAD);
        m_uploadState.store(UPLOAD_ENTERING_LIVE);
    }
    Wake();
    return WaitUploadState();
}

// Makes the request of EnterUploadMode but returns at once; the caller then polls UploadModeReady.
void AvocetSyncTask::RequestUploadMode()
{
    {
        Mutex::Key key(GetMutex());
        m_ComState.store(COMSTATE_UPLOAD);
        m_uploadState.store(UPLOAD_ENTERING_LIVE);
    }
    Wake();
}

// Gives 1 once the thread has settled in upload mode, 0 while it is still entering, and -1 when
// upload mode was left or no thread runs to enter it.
int AvocetSyncTask::UploadModeReady()
{
    const int32_t state = m_ComState.load();
    const int32_t sub = m_uploadState.load();
    if (state == COMSTATE_UPLOAD && (sub == UPLOAD_ENTERING || sub == UPLOAD_ENTERING_LIVE))
        return IsRunning() ? 0 : -1;
    return state == COMSTATE_UPLOAD && (sub == UPLOAD_CLOSED || sub == UPLOAD_LIVE) ? 1 : -1;
}

bool AvocetSyncTask::EnterFirmwareUploadMode()
{
    {
        Mutex::Key key(GetMutex());
        m_ComState.store(COMSTATE_UPLOAD);
        // UPLOAD_ENTERING reaches the default case of UploadPass, which disconnects both services,
        // whereas the live variant keeps the control link working.
        m_uploadState.store(UPLOAD_ENTERING);
    }
    Wake();
    return WaitUploadState();
}

// Polls without a time limit; it ends when a pass settles the state or the thread stops running.
// The caller must not hold the mutex or be the task's own thread, as either would keep that pass
// from being made.
bool AvocetSyncTask::WaitUploadState()
{
    for (;;) {
        const int32_t state = m_ComState.load();
        const int32_t sub = m_uploadState.load();
        if (state == COMSTATE_UPLOAD && (sub == UPLOAD_ENTERING || sub == UPLOAD_ENTERING_LIVE)) {
            if (!IsRunning())
                return false;   // no thread to take over
            HvcomService::waitTickMs(UPLOAD_POLL_MS);
            continue;
        }
        return state == COMSTATE_UPLOAD && (sub == UPLOAD_CLOSED || sub == UPLOAD_LIVE);
    }
}

bool AvocetSyncTask::AcknowledgeUpload()
{
    Mutex::Key key(GetMutex());
    if (m_ComState.load() != COMSTATE_UPLOAD)
        return false;
    // Leaving goes straight back to running: UploadPass logs the meter on again without a new
    // sign-on. SetUploadWaitState is the other way out and connects from the start.
    m_uploadState.store(UPLOAD_LEAVING);
    Wake();
    return true;
}

bool AvocetSyncTask::SetUploadWaitState()
{
    Mutex::Key key(GetMutex());
    if (m_ComState.load() != COMSTATE_UPLOAD)
        return false;
    m_uploadState.store(UPLOAD_RECONNECT);
    Wake();
    return true;
}

bool AvocetSyncTask::RunBankCommand(int bank, int type, int command, const char* typeName, const char* commandName,
                                    std::string& message)
{
    // Read before the command goes out, so that a quick reply is not missed. The test is for a
    // difference, not for greater, so a wrapped count works too.
    const int32_t before = m_bankCmdReplyCount.load();
    {
        Mutex::Key key(GetMutex());
        UIBankCommand(bank, type, 0, command, nullptr);
    }
    bool replied = false;
    // Polls without the key, because the pass that receives the reply needs it. Any bank reply
    // moves the count, so commands must run one at a time for the result to belong to this one.
    // The wait is bounded by BANK_REPLY_POLLS times BANK_REPLY_POLL_MS.
    for (int i = 0; i < BANK_REPLY_POLLS && !replied; ++i) {
        HvcomService::waitTickMs(BANK_REPLY_POLL_MS);
        replied = m_bankCmdReplyCount.load() != before;
    }
    char text[256];
    if (!replied) {
        std::snprintf(text, sizeof text, "The %s did not respond\nto the %s command.", typeName ? typeName : "",
                      commandName ? commandName : "");
        message = text;
        return false;
    }
    const int32_t result = m_bankCmdResult.load();
    if (result != 0) {
        std::snprintf(text, sizeof text, "The %s responded with an error\nto the %s command\n\nerror code:%08x",
                      typeName ? typeName : "", commandName ? commandName : "", static_cast<unsigned>(result));
        message = text;
        return false;
    }
    message.clear();
    return true;
}

// ---- transfers ----

bool AvocetSyncTask::Refuse(const char* text, std::string& message)
{
    GetTransfer().AbortTransfer(text);
    message = text;
    return false;
}

bool AvocetSyncTask::RefuseStart(const char* text, std::string& message)
{
    // Result slot 1 is the status, running, done or failed, and slot 2 is the request flag that
    // ServiceStreamRequest consumes. A refused start sets the status too, so a poller does not
    // read the one of an earlier transfer.
    GetTransfer().SetResult(0, 0);
    GetTransfer().SetResult(1, TRANSFER_FAILED);
    return Refuse(text, message);
}

// Unpacks text four characters to a word, lowest byte first, up to a zero byte, the given number
// of words or the end of the message. A first word beyond the message gives an empty text.
std::string AvocetSyncTask::CopyText(std::span<const uint32_t> message, size_t firstWord, size_t words)
{
    std::string text;
    for (size_t w = firstWord; w < firstWord + words && w < message.size(); ++w)
        for (int b = 0; b < 4; ++b) {
            const char c = static_cast<char>((message[w] >> (8 * b)) & 0xFF);
            if (c == 0)
                return text;
            text.push_back(c);
        }
    return text;
}

bool AvocetSyncTask::StartDownload(int, const char* address, const char* remoteName, const char* localPath,
                                   std::string& message, bool preset)
{
    // Both directions share the m_xfer fields, so a running upload blocks a download as well. The
    // acquire loads pair with the release stores that end a transfer.
    if (m_xferReceiving.load(std::memory_order_acquire) || m_xferSending.load(std::memory_order_acquire))
        return Refuse("Already downloading a file", message);   // the running transfer keeps its status
    SyncTransfer& transfer = GetTransfer();
    if (!remoteName || !*remoteName)
        return RefuseStart("Missing file name", message);
    // Measuring stops one character past the limit: a name of exactly TRANSFER_NAME_MAX passes,
    // and a longer one is caught without reading it all.
    if (!localPath || !*localPath || strnlen(remoteName, TRANSFER_NAME_MAX + 1) > TRANSFER_NAME_MAX ||
        strnlen(localPath, TRANSFER_NAME_MAX + 1) > TRANSFER_NAME_MAX)
        return RefuseStart("Invalid file name", message);
    transfer.SetResult(0, 0);
    transfer.SetResult(1, TRANSFER_RUNNING);
    m_xferAddress = address ? address : "";
    m_xferSource = remoteName;
    m_xferDestination = localPath;
    m_xferStartTime = TickClock::NowMs();
    m_xferPreset = preset;
    transfer.SetProgress(0);
    // Cleared before the transfer is announced, or a cancel meant for an earlier one would end
    // this one at its start.
    m_xferCancel.store(false);
    // The release store comes after the fields it announces, and the request flag in slot 2 comes
    // last: ServiceStreamRequest drops a request when neither direction is marked. The transfer
    // itself starts once upload mode has settled, so a request made outside it waits.
    m_xferReceiving.store(1, std::memory_order_release);
    transfer.SetResult(2, 1);
    Wake();
    message.clear();
    return true;
}

bool AvocetSyncTask::StartUpload(int, const char* address, const char* remoteName, const char* localPath,
                                 int64_t* size, std::string& message, bool preset)
{
    if (m_xferReceiving.load(std::memory_order_acquire) || m_xferSending.load(std::memory_order_acquire))
        return Refuse("Already uploading a file", message);   // the running transfer keeps its status
    SyncTransfer& transfer = GetTransfer();
    if (!remoteName || !*remoteName)
        return RefuseStart("Missing file name", message);
    // Opened just to prove that the file can be read and to learn its size; the transfer later
    // works from the path.
    UiFile file;
    if (!localPath || !file.Open(localPath, UiFile::MODE_READ))
        return RefuseStart("Could not open file", message);
    const int64_t length = file.Size();
    file.Close();
    // Handed out before the size check, so the caller also learns the size of a file refused as
    // empty.
    if (size)
        *size = length;
    if (length < 1)
        return RefuseStart("Invalid file size", message);
    if (strnlen(remoteName, TRANSFER_NAME_MAX + 1) > TRANSFER_NAME_MAX ||
        strnlen(localPath, TRANSFER_NAME_MAX + 1) > TRANSFER_NAME_MAX)
        return RefuseStart("Invalid file name", message);
    transfer.SetResult(0, 0);
    transfer.SetResult(1, TRANSFER_RUNNING);
    m_xferAddress = address ? address : "";
    // Source and destination are seen from the copy's direction: here the source is the local
    // path, in StartDownload the remote name.
    m_xferSource = localPath;
    m_xferDestination = remoteName;
    m_xferStartTime = TickClock::NowMs();
    m_xferPreset = preset;
    transfer.SetProgress(0);
    m_xferCancel.store(false);
    m_xferSending.store(1, std::memory_order_release);
    transfer.SetResult(2, 1);
    Wake();
    message.clear();
    return true;
}

// Watches a preset transfer for standstill: each change in the byte count restarts the clock, and
// PRESET_STALL_MS without one returns false. If the count stays at 4096 from time 1000, the first
// call at 1000 + PRESET_STALL_MS or later sets m_xferStalled, which also ends the download's
// retries and selects the timeout text.
bool AvocetSyncTask::PresetTransferMoving(uint64_t moved)
{
    const uint32_t now = TickClock::NowMs();
    if (moved != m_xferMoved) {
        m_xferMoved = moved;
        m_xferActivity = now;
        return true;
    }
    if (TimeStamp(now).IsLaterOrEqual(TimeStamp(m_xferActivity + PRESET_STALL_MS))) {
        m_xferStalled = true;
        return false;
    }
    return true;
}

void AvocetSyncTask::AbortStream(const char* text)
{
    GetTransfer().AbortTransfer(m_xferStalled ? PRESET_TIMEOUT_TEXT : text);
}

// Makes a single attempt, unlike the download. The result starts as failed, so every path except a
// completed PutFile reports failure.
uint8_t AvocetSyncTask::SendStreamUpload()
{
    FtpSession ftp;
    ftp.SetCancel(&m_xferCancel);
    if (m_xferPreset)
        ftp.SetWatch([this](uint64_t moved) { return PresetTransferMoving(moved); });
    uint8_t result = TRANSFER_FAILED;
    if (!ftp.Connect(m_xferAddress.c_str(), FtpSession::OS_TYPE_2)) {
        AbortStream("Could not connect to frame");
    } else if (!m_xferSource.empty()) {
        uint32_t error = 0;
        if (ftp.PutFile(m_xferSource.c_str(), m_xferDestination.c_str(), error))
            result = TRANSFER_DONE;
        else
            AbortStream("Could not transfer file");
    }
    ftp.Close();
    return result;
}

uint8_t AvocetSyncTask::SendStreamDownload()
{
    uint8_t result = TRANSFER_FAILED;
    // Each round uses a new session and counts as one try, whether connecting or copying failed. A
    // stop, a cancel or a stalled preset ends the rounds early, as another try would just hold up
    // the thread.
    for (int retry = DOWNLOAD_RETRIES; retry > 0 && !IsStopping() && !m_xferCancel.load() && !m_xferStalled;) {
        uint32_t error = 0;
        m_accessDenied.store(0);
        FtpSession ftp;
        ftp.SetCancel(&m_xferCancel);
        if (m_xferPreset)
            ftp.SetWatch([this](uint64_t moved) { return PresetTransferMoving(moved); });
        if (!ftp.Connect(m_xferAddress.c_str(), FtpSession::OS_TYPE_2)) {
            // Set by hand because Connect reports no code here; the log line and the pause before
            // the next try go by this value.
            error = FtpClient::ERROR_CANNOT_CONNECT;
            AbortStream("Could not connect to frame");
            SysLog::Write("AvocetSyncTask::SendStreamDownload: AbortStreaming() Could not connect to frame");
        } else if (ftp.GetFile(m_xferDestination.c_str(), m_xferSource.c_str(), error)) {
            result = TRANSFER_DONE;
        } else if (error == ERROR_ACCESS_DENIED) {
            // A refused access is flagged instead of ending with an abort text. The flag is
            // cleared at the start of each round, so it tells of the last try.
            m_accessDenied.store(1);
        } else {
            AbortStream("Could not transfer file");
            SysLog::Write(m_xferStalled ? "AvocetSyncTask::SendStreamDownload: AbortStreaming() Preset transmission timed out"
                                        : "AvocetSyncTask::SendStreamDownload: AbortStreaming() Could not transfer file");
        }
        ftp.Close();
        --retry;
        SysLog::Write("AvocetSyncTask::SendStreamDownload: ftp.downloadfile returned dwErr:%i retry:%i bRes:%i",
                      static_cast<int>(error), retry, static_cast<int>(result));
        if (error != 0 && !m_xferCancel.load() && !m_xferStalled)
            Sleep(DOWNLOAD_RETRY_PAUSE_MS);
        if (result != TRANSFER_FAILED)
            break;
    }
    return result;
}

// Fails a preset transfer that has been pending for PRESET_STALL_MS since it was requested; other
// files may wait longer. It measures with m_passTime, so it belongs inside a pass.
void AvocetSyncTask::EndWaitingPresetTransfer()
{
    if (!m_xferReceiving.load(std::memory_order_acquire) && !m_xferSending.load(std::memory_order_acquire))
        return;
    if (!m_xferPreset || !TimeStamp(m_passTime).IsLaterOrEqual(TimeStamp(m_xferStartTime + PRESET_STALL_MS)))
        return;
    SyncTransfer& transfer = GetTransfer();
    // The request is withdrawn first, so that a later pass does not start a transfer already
    // reported as failed.
    transfer.SetResult(2, 0);
    transfer.AbortTransfer(PRESET_TIMEOUT_TEXT);
    m_finishedTransferCount.fetch_add(1);
    transfer.SetResult(1, TRANSFER_FAILED);
    m_xferReceiving.store(0, std::memory_order_release);
    m_xferSending.store(0, std::memory_order_release);
}

void AvocetSyncTask::ServiceStreamRequest()
{
    SyncTransfer& transfer = GetTransfer();
    if (transfer.GetResult(2) == 0)
        return;
    // Taken back before the work, so one request starts one transfer even though this is called on
    // each settled upload pass.
    transfer.SetResult(2, 0);
    const bool receiving = m_xferReceiving.load(std::memory_order_acquire) != 0;
    if (!receiving && m_xferSending.load(std::memory_order_acquire) == 0)
        return;
    uint8_t result = TRANSFER_FAILED;
    m_xferMoved = 0;
    // The clock starts at the request, not here: time spent waiting for upload mode counts towards
    // the preset stall limit.
    m_xferActivity = m_xferStartTime;
    m_xferStalled = false;
    if (m_firstGenerationController)   // it reaches no unit's file-transfer service
        transfer.AbortTransfer("File transfers are not available on this controller");
    else
        result = receiving ? SendStreamDownload() : SendStreamUpload();
    // The transfer ran without the key, as it can take long and senders need the mutex. Count and
    // status now change under it, and the two direction flags are cleared last, because they allow
    // the next start to overwrite the m_xfer fields.
    Mutex::Key key(GetMutex());
    m_finishedTransferCount.fetch_add(1);
    transfer.SetResult(1, result);
    m_xferReceiving.store(0, std::memory_order_release);
    m_xferSending.store(0, std::memory_order_release);
}

// ---- the thread ----

int AvocetSyncTask::ConnectionIndex()
{
    return m_hvmsg ? m_hvmsg->getConnectionIndex() : -1;
}

void AvocetSyncTask::DisconnectServices()
{
    if (m_hvmsg)
        m_hvmsg->servDisconnect();
    if (m_meter)
        m_meter->servDisconnect();
}

// Drops both links and goes back to connecting after a pause. The zero deadline switches the meter
// timeout off until the next log on.
void AvocetSyncTask::Restart(uint32_t& next)
{
    DisconnectServices();
    m_ComState.store(COMSTATE_CONNECT);
    next = m_passTime + RESTART_DELAY_MS;
    m_meterDeadline.store(0);
}

// Needs m_meter to be set. The log on carries the control link's connection index, so it has to be
// repeated for each new connection. If connecting fails the deadline stays as it was, and
// RunningPass restarts the link because the meter is closed.
void AvocetSyncTask::LogOnMeter(const char* reestablished, const char* reconnected, const char* failed)
{
    const int c = ConnectionIndex();
    if (m_meter->isConnected()) {
        m_meter->logOn(1, c);
        m_meterDeadline.store(m_passTime + METER_DEADLINE_MS);
        SysLog::Write("%s", reestablished);
    } else if (m_meter->servConnect()) {
        m_meter->logOn(1, c);
        m_meterDeadline.store(m_passTime + METER_DEADLINE_MS);
        SysLog::Write("%s", reconnected);
    } else {
        SysLog::Write("%s", failed);
    }
}

void AvocetSyncTask::UploadPass(uint32_t& next, bool& transferDue)
{
    switch (m_uploadState.load()) {
    // Only the two settled states let a transfer run; this one has no link to serve beside it.
    case UPLOAD_CLOSED:
        transferDue = true;
        break;
    case UPLOAD_RECONNECT:
        m_ComState.store(COMSTATE_CONNECT);
        // A time just behind the pass counts as past, so ConnectPass acts in this same pass.
        next = m_passTime - 1;
        break;
    case UPLOAD_ENTERING_LIVE:
        if (m_meter)
            m_meter->logOn(0, -1);
        m_uploadState.store(UPLOAD_LIVE);
        break;
    case UPLOAD_LIVE:
        transferDue = true;
        // The control link stays up in live mode and still has to be served between transfers.
        Process();
        break;
    case UPLOAD_LEAVING:
        if (m_meter)
            LogOnMeter("AvocetSyncTask::Act()...reestablishing meter service after swupload file...",
                       "AvocetSyncTask::Act()...reconnected meter service after swupload file...",
                       "AvocetSyncTask::Act()... needs to reconnect after swupload file...");
        // If the link was closed for the upload, RunningPass finds it disconnected in this same
        // pass and restarts it.
        m_ComState.store(COMSTATE_RUNNING);
        next = m_passTime - 1;
        break;
    // Takes in UPLOAD_ENTERING: closing the services here, on the task's own pass, is what
    // WaitUploadState waits for.
    default:
        DisconnectServices();
        m_uploadState.store(UPLOAD_CLOSED);
        m_meterDeadline.store(0);
        break;
    }
}

void AvocetSyncTask::TakeOverServices(uint32_t& next)
{
    SysLog::Write("AvocetSyncTask: m_ComState:%i m_ShrikeComAssignment...", static_cast<int>(m_ComState.load()));
    // The stamp is read before the services are made, so a change in between shows as a difference
    // afterwards instead of going unnoticed.
    m_ShrikeComAssignment = m_ball->GetServicesStamp();
    CloseServices();
    m_paced.Clear();   // a write it awaited was of the service before
    m_hvmsg.reset(m_ball->NewHvMsgService());
    m_meter.reset(m_ball->NewHvMsgMeterService());
    // Re-bound while the copies were taken: they may be of the binding before; the next pass takes them again.
    if (m_ball->GetServicesStamp() != m_ShrikeComAssignment) {
        CloseServices();   // the stamp kept is behind the ball's
        next = m_passTime - 1;
        return;
    }
    if (m_meter)
        m_meter->setDrainBeat(RUNNING_WAIT_MS);   // the meters arrive with the passes, in the same wake
    // A unit without a meter service still runs; one without a control service keeps retrying.
    m_ComState.store(m_hvmsg || m_meter ? COMSTATE_CONNECT : COMSTATE_NONE);
    next = m_passTime - 1;
}

void AvocetSyncTask::ConnectPass(uint32_t& next, uint32_t& limit)
{
    if (!IsAfter(next))
        return;
    if (m_hvmsg && m_hvmsg->servConnect()) {
        m_ComState.store(COMSTATE_WAITINGHVMSG);
        // The sign-on has this long from the connect; after it WaitingHvMsgPass drops the link and
        // starts again.
        limit = m_passTime + SIGN_ON_LIMIT_MS;
        next = m_passTime - 1;
    } else {
        next = m_passTime + CONNECT_RETRY_MS;
    }
}

void AvocetSyncTask::WaitingHvMsgPass(uint32_t& next, uint32_t& limit)
{
    // Tested before the retry time, so a pending retry cannot stretch the wait beyond the limit.
    if (IsAfter(limit)) {
        SysLog::Write("AvocetSyncTask::Act()...COMSTATE_WAITINGHVMSG servDisconnect()");
        Restart(next);
        return;
    }
    if (!IsAfter(next))
        return;
    const int r = m_hvmsg ? m_hvmsg->checkConnect() : -1;
    SysLog::Write("AvocetSyncTask::Act()...COMSTATE_WAITINGHVMSG checkConnect()");
    if (r == 1) {
        // The meter link is opened only once the control link is signed on. If it fails, this
        // state retries until the sign-on limit and then restarts both; a unit without a meter
        // goes straight on.
        if (m_meter && !m_meter->servConnect()) {
            next = m_passTime + CONNECT_RETRY_MS;
        } else {
            m_ComState.store(COMSTATE_WAITINGMETER);
            limit = m_passTime + METER_LINK_LIMIT_MS;
            next = m_passTime - 1;
        }
    } else {
        next = m_passTime + CHECK_RETRY_MS;
    }
}

void AvocetSyncTask::WaitingMeterPass(uint32_t& next, uint32_t& limit)
{
    if (IsAfter(limit)) {
        SysLog::Write("AvocetSyncTask::Act()...COMSTATE_WAITINGMETER servDisconnect()");
        Restart(next);
        return;
    }
    if (!IsAfter(next))
        return;
    SysLog::Write("AvocetSyncTask::Act()...COMSTATE_WAITINGMETER checkConnect()");
    if (m_meter && m_meter->checkConnect() != 1) {
        next = m_passTime + CHECK_RETRY_MS;
    } else {
        // Every new connection begins with a resync, since values held from before may have
        // changed while the link was down.
        m_ComState.store(COMSTATE_RUNNING);
        RequestResync();
    }
}

void AvocetSyncTask::RunningPass(uint32_t& next)
{
    // A control link error restarts both services at once, before the meter is looked at or a
    // message is processed.
    if (m_hvmsg && m_hvmsg->getError() != HvcomService::ERR_NONE) {
        const int code = m_hvmsg->getError();
        SysLog::Write("ERROR: AvocetSyncTask::Act(): ComHvMsg error: %d, WSA error: %d", code, m_hvmsg->getSocketError());
        if (code == HvcomService::ERR_SOCKET_ERROR)
            SysLog::Write("ERROR: AvocetSyncTask::Act(): WSA error %d", m_hvmsg->getSocketError());
        Restart(next);
        return;
    }
    // Each count's line is written when the count moves, not on every pass while it stays.
    if (m_hvmsg) {
        const uint32_t illegal = m_hvmsg->getIllegalCount();
        if (m_hvmsgIllegalLogged.Changed(illegal))
            SysLog::Write("ERROR: AvocetSyncTask::Act(): ComHvMsg format error count: %d", static_cast<int>(illegal));
        const uint32_t overflow = m_hvmsg->getWordOverflow();
        if (m_hvmsgOverflowLogged.Changed(overflow))
            SysLog::Write("ERROR: AvocetSyncTask::Act(): ComHvMsg receive full count: %d", static_cast<int>(overflow));
    }
    if (m_meter) {
        const int code = m_meter->getError();
        if (code != HvcomService::ERR_NONE) {
            SysLog::Write("ERROR: AvocetSyncTask::Act(): ComMeter error: %d, %d", code, m_meter->getSocketError());
        } else {
            const uint32_t illegal = m_meter->getIllegalCount();
            if (m_meterIllegalLogged.Changed(illegal))
                SysLog::Write("AvocetSyncTask::Act(): ComMeter format error count: %d", static_cast<int>(illegal));
            const uint32_t full = m_meter->getRingOverflow();
            // Only multiples of 100 are logged: a pass that finds 200 writes a line, one that
            // finds 201 after 199 writes none.
            if (full % 100 == 0 && m_meterFullLogged.Changed(full))
                SysLog::Write("ERROR: AvocetSyncTask::ComMeter receive full count: %d", static_cast<int>(full));
        }
        const uint32_t deadline = m_meterDeadline.load();
        // Zero means no deadline. A silent meter service is reconnected by itself, leaving the
        // control link alone; if that fails, the connection test at the end of the pass restarts
        // both.
        if (deadline != 0 && IsAfter(deadline)) {
            if (m_meter->isConnected())
                m_meter->servDisconnect();
            if (m_meter->servConnect()) {
                m_meter->logOn(1, ConnectionIndex());
                m_meterDeadline.store(m_passTime + METER_DEADLINE_MS);
                SysLog::Write("AvocetSyncTask::Act()...reestablishing meter service after no meter timeout...");
            } else {
                SysLog::Write("AvocetSyncTask::Act()... needs to reconnect after no meter timeout...");
            }
        }
        // Asked again rather than kept from above, because the reconnect just made may have
        // changed it.
        if (m_meter->getError() != HvcomService::ERR_NONE) {
            if (m_meter->getError() == HvcomService::ERR_SOCKET_ERROR)
                SysLog::Write("ERROR: AvocetSyncTask::Act(): WSA error %d", m_meter->getSocketError());
            Restart(next);
            return;
        }
    }
    // Process needs each existing service connected; a missing meter service is accepted, a
    // missing control service is not.
    if (m_hvmsg && m_hvmsg->isConnected() && (!m_meter || m_meter->isConnected()))
        Process();
    else
        Restart(next);
}

int AvocetSyncTask::Act()
{
    {
        Mutex::Key key(GetMutex());
        // Asked for at each start of the thread, and the timers are reset because m_next and
        // m_limit outlive a stopped run.
        RequestResync();
        m_bankListChanged.store(0);
        m_meterHoldTime = TickClock::NowMs();
        m_meterDeadline.store(0);
        m_next = 0;
        m_limit = 0;
    }
    while (!IsStopping()) {
        bool transferDue = false;
        {
            Mutex::Key key(GetMutex());
            // One time for the whole pass: deadlines set and tested within it agree, however long
            // the pass takes.
            m_passTime = TickClock::NowMs();
            SendDuePaced();
            if (m_ComState.load() == COMSTATE_UPLOAD) {
                UploadPass(m_next, transferDue);
            }
            // A second test, not an else: UploadPass may just have left upload mode, and the new
            // state is then served in this pass.
            if (m_ComState.load() != COMSTATE_UPLOAD) {
                if (m_ball->GetServicesStamp() != m_ShrikeComAssignment)
                    TakeOverServices(m_next);
                switch (m_ComState.load()) {
                case COMSTATE_CONNECT:
                    ConnectPass(m_next, m_limit);
                    break;
                case COMSTATE_WAITINGHVMSG:
                    WaitingHvMsgPass(m_next, m_limit);
                    break;
                case COMSTATE_WAITINGMETER:
                    WaitingMeterPass(m_next, m_limit);
                    break;
                case COMSTATE_RUNNING:
                    RunningPass(m_next);
                    break;
                default:
                    break;
                }
                if (m_ComState.load() != COMSTATE_RUNNING)
                    OfflinePass();
            }
        }
        // Outside the key, as a transfer blocks this thread until it is finished.
        if (transferDue)
            ServiceStreamRequest();
        const int32_t state = m_ComState.load();
        NoteLinkState(state);
        PostPassRefresh();
        // Paced messages wait: this thread makes the passes that send them, off the shared beat.
        if (WaitForPacedSend(state == COMSTATE_RUNNING))
            continue;
        if (state == COMSTATE_RUNNING && SleepOnSharedBeat()) {
            // Read and cleared in one step, so a reason acts once. The runner stores it before
            // waking this thread.
            const uint8_t handback = m_handback.exchange(HANDBACK_NONE);
            if (handback == HANDBACK_PACED)
                WaitForPacedSend(true);
            // After any other handback the thread makes a pass of its own at once.
            // HANDBACK_AFTER_PASS means that the runner's pass has just left the running state, so
            // the thread takes the idle wait below first.
            if (handback != HANDBACK_AFTER_PASS)
                continue;
        } else if (state == COMSTATE_RUNNING) {
            BeatWait::TaskWaitOnBeat(*this, HurryEvent(), nullptr, RUNNING_WAIT_MS);
            continue;
        }
        BeatWait::TaskWaitOnBeat(*this, nullptr, nullptr, IDLE_WAIT_MS);
    }
    SysLog::Write("AvocetSyncTask::Act(): Killed");
    // A transfer still pending at the stop is ended here; with its flag left set, later starts
    // would be refused as already running.
    if (m_xferReceiving.load() || m_xferSending.load()) {
        GetTransfer().AbortTransfer("");
        m_xferReceiving.store(0, std::memory_order_release);
        m_xferSending.store(0, std::memory_order_release);
    }
    return 0;
}

void AvocetSyncTask::PostPassRefresh()
{
    // The exchange reads and clears together, so a refresh asked for in between is kept for the
    // next pass.
    if (m_meterRefresh.exchange(0) != 0)
        RequestParamRefresh();
    PostParamRefresh();
}

bool AvocetSyncTask::SleepOnSharedBeat()
{
    // Cleared before the runner can make a pass; otherwise a reason from an earlier sleep could be
    // acted on again.
    m_handback.store(HANDBACK_NONE);
    // The running passes read the control rings only on the beat: the runner fills them just before.
    return SleepOnBeatWithService(*this, *this, RUNNING_WAIT_MS, GetMutex(), m_hvmsg);
}

Event* AvocetSyncTask::HurryEvent()
{
    SyncHost* host = SyncHost::Get();
    return host ? host->GetFaderEvent() : nullptr;
}

// The running state's pass as Act makes it, on the runner's thread; anything else is the thread's.
bool AvocetSyncTask::RunBeat()
{
    if (IsStopping())
        return false;   // the stop has woken the thread
    bool paced = false;
    {
        Mutex::Key key(GetMutex());
        // Connecting, uploads and changed services are left to the thread, so the runner's beat
        // carries running passes only.
        if (m_ComState.load() != COMSTATE_RUNNING || m_ball->GetServicesStamp() != m_ShrikeComAssignment) {
            m_handback.store(HANDBACK_BEFORE_PASS);
            Wake();
            return false;
        }
        m_passTime = TickClock::NowMs();
        SendDuePaced();
        RunningPass(m_next);
        // Read under the key, since senders on other threads add to the queue.
        paced = m_paced.IsWaiting();
    }
    const int32_t state = m_ComState.load();
    NoteLinkState(state);
    PostPassRefresh();
    if (state == COMSTATE_RUNNING && paced) {
        // The pauses between them are the thread's to keep, not the shared beat's.
        m_handback.store(HANDBACK_PACED);
        Wake();
        return false;
    }
    if (state == COMSTATE_RUNNING)
        return true;
    // Tells Act that this pass has been made, so it does not follow with another at once.
    m_handback.store(HANDBACK_AFTER_PASS);
    Wake();
    return false;
}

// True as soon as a control service exists, connected or not; a meter service alone does not
// count.
bool AvocetSyncTask::HasLinkServices()
{
    Mutex::Key key(GetMutex());
    return m_hvmsg != nullptr;
}

#pragma once
#include <cstdint>
#include <string>

// One bank operation of the bank page (bank to file, file to bank, delete a bank), carried out as
// a sequence of steps that the page's tick advances: upload mode, bank commands with their
// replies, the file transfer, and leaving the upload mode whatever the result. Nothing waits on
// the UI thread; each step has its deadline on the tick clock. UI thread only.
class AvocetBankSequence {
public:
    // The page's bank commands; the families map them to the unit's 0 to 3.
    enum Command : int { BANK_TO_FILE = 4, FILE_TO_BANK = 5, CLEAN_UP = 6, DELETE_BANK = 7 };
    enum class State { IDLE, ENTERING, BANK_COMMAND, TRANSFER, DONE };

    static constexpr int BANK_REPLY_POLLS = 150;
    static constexpr int TRANSFER_POLLS = 100;
    static constexpr uint32_t POLL_MS = 100;
    static constexpr uint32_t ENTER_LIMIT_MS = 15000;

    // What the sequence drives: the synchronisation task and the page's file names.
    class Link {
    public:
        virtual ~Link() = default;
        virtual void RequestUploadMode() = 0;
        // 1 the task took over, 0 not yet, -1 it cannot (no thread).
        virtual int UploadModeReady() = 0;
        virtual void LeaveUploadMode() = 0;
        virtual void SendBankCommand(int bank, int type, int command) = 0;
        virtual int32_t GetBankReplyCount() = 0;
        virtual int32_t GetBankReplyResult() = 0;
        // Starts the transfer of the page's current file; false with the refusal in `message`.
        virtual bool StartTransfer(bool download, std::string& message) = 0;
        virtual uint8_t GetTransferStatus() = 0;   // 2 done, 3 failed, anything else running
    };

    AvocetBankSequence(Link& link, const char* typeName) : m_link(link), m_typeName(typeName ? typeName : "") {}

    // Starts `command` (BANK_TO_FILE, FILE_TO_BANK or DELETE_BANK) on the bank; false while one runs.
    bool Start(int command, int bank, int type, uint32_t now);
    // Advances the sequence; true when it just finished (the result is then ready).
    bool Poll(uint32_t now);

    void SetTypeName(const char* name) { m_typeName = name ? name : ""; }
    State GetState() const { return m_state; }
    bool IsRunning() const { return m_state != State::IDLE && m_state != State::DONE; }
    // After the end: whether every step succeeded, the first warning to show ("" none), whether the
    // file lists must be read again.
    bool Succeeded() const { return m_ok; }
    const std::string& GetWarning() const { return m_warning; }
    bool NeedsRefresh() const { return m_refresh; }

private:
    void SendBank(int command, const char* name, uint32_t now);
    void BeginTransfer(bool download, uint32_t now);
    void BankStepDone(bool ok, uint32_t now);
    void TransferStepDone(bool ok, uint32_t now);
    void Finish(bool ok);
    void Warn(const std::string& text);

    Link& m_link;
    std::string m_typeName;
    State m_state = State::IDLE;
    int m_command = 0;      // the operation
    int m_step = 0;         // the bank command in hand
    const char* m_stepName = "";
    int m_bank = 0;
    int m_type = 0;
    int32_t m_replyBefore = 0;
    uint32_t m_stepStart = 0;
    bool m_mainOk = false;
    bool m_ok = false;
    bool m_refresh = false;
    std::string m_warning;
};

#pragma once
#include <cstdint>
#include <string>

class DeviceBaseBall;
class SyncTask;

// The words of a frame's synchronisation task that its dialog step reads, each a single word read
// without the task's mutex (a change between two ticks is seen on the next).
struct FrameDialogWords {
    bool services = false;          // the task has its MIDI and meter services
    int comState = 0;               // SyncTask::ComState
    bool synchronized = false;
    bool uploadBusy = false;        // a software upload is not idle
    bool gaugeLogBusy = false;      // a loudness-log transfer is not idle
    uint32_t sceneRecalls = 0;
    uint32_t mediaOperations = 0;
    uint8_t mediaProgress = 0;
    uint8_t resultCode = 0;         // the media result, or a disk-service result
    int16_t transferProgress = 0;
    std::string transferError;      // the upload service's error text

    static FrameDialogWords Read(SyncTask& task);
};

// A frame's message dialog step: moves the device ball's dialog along the link state, the scene
// recall, media, disk and transfer operations, and reports their failures. Owned by the frame's
// device ball; UI thread only.
class FrameMessageDialog {
public:
    // The frame's own dialog modes beside the device dialog's.
    enum : int32_t { MODE_SCENE_RECALL = 4, MODE_TRANSFER_PROGRESS = 10 };

    explicit FrameMessageDialog(DeviceBaseBall& ball) : m_ball(ball) {}

    // "Recalling scene..." until the task's scene-recall count moves on from `sceneRecalls`.
    void ShowRecallingScene(uint32_t sceneRecalls);
    // A media command's wait (mode 5) until the media-operation count moves on from `mediaOperations`.
    void ShowMediaOperation(const char* text, uint32_t mediaOperations);
    // One step; `now` is the millisecond tick.
    void Check(const FrameDialogWords& words, uint32_t now);
    // The OK of a shown failure (mode 9): closed, then a step. True when the answer was this one's.
    bool AnswerOk(const FrameDialogWords& words, uint32_t now);

    // What the device ball does with a dialog button once the frame has answered it.
    enum class Answer { NOT_MINE, HANDLED, PASS_ON };
    // A button of the ball's dialog by dialog mode: the software upload's message (7), the
    // loudness-log question (12) and a shown failure (9) move the task's upload and loudness-log
    // states; a closing answer of the last two steps the dialog again.
    Answer AnswerButton(int32_t button, SyncTask& task, uint32_t now);

private:
    // "<operation> failed.\n<reason>." with the warning symbol and OK; mode 9.
    void ShowFailure(const std::string& reason);

    DeviceBaseBall& m_ball;
    uint32_t m_sceneMark = 0;
    uint32_t m_mediaMark = 0;
};

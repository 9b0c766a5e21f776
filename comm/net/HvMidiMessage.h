#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvQueuedMessage.h"

// One queued message of the MIDI service: id, length (at most 512) and the bytes.
using HvMidiMessage = HvQueuedMessage<HvBytePayload>;

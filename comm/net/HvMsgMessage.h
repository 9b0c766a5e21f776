#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvQueuedMessage.h"

// One queued HvMsg message: id, word count (at most 399) and the words in host order.
using HvMsgMessage = HvQueuedMessage<HvWordPayload>;

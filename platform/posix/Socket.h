#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Event;

// The thin IPv4 socket layer every network service uses. Addresses and ports are in host order;
// the functions convert at the system boundary. A socket is a descriptor, HV_INVALID_SOCKET when none.
using HvSocket = int;
constexpr HvSocket HV_INVALID_SOCKET = -1;

bool HvInitNetwork();
void HvCleanupNetwork();

HvSocket HvCreateTcpSocket();
HvSocket HvCreateUdpSocket();

bool HvSetBroadcast(HvSocket s);
bool HvSetReuseAddr(HvSocket s);
bool HvSetNonBlocking(HvSocket s);
// Each write leaves at once, without waiting for the peer's acknowledgement of the one before.
bool HvSetNoDelay(HvSocket s);

bool HvBind(HvSocket s, uint32_t address, uint16_t port);
// On a non-blocking socket a connect still in progress reports false with HvLastError() == EINPROGRESS.
bool HvConnect(HvSocket s, uint32_t address, uint16_t port);

// Bytes waiting; on a UDP socket the size of the next datagram. -1 on error.
int HvBytesAvailable(HvSocket s);

// The system's byte count, or -1 (HvLastError() tells why). Sends never raise SIGPIPE.
int HvReceive(HvSocket s, void* buffer, int length);
int HvSend(HvSocket s, const void* buffer, int length);
int HvReceiveUDP(HvSocket s, void* buffer, int length, uint32_t* fromAddress, uint16_t* fromPort);
int HvSendUDP(HvSocket s, const void* buffer, int length, uint32_t address, uint16_t port);
// One datagram of a batch: the caller's buffer of `capacity` bytes, and what came into it (a longer
// datagram is cut to the buffer, as HvReceiveUDP does).
struct HvDatagram {
    uint8_t* data = nullptr;
    int capacity = 0;
    int length = 0;
    uint32_t fromAddress = 0;
    uint16_t fromPort = 0;
};
// Takes up to `count` waiting datagrams in one call without waiting: how many came (at least one),
// or -1 (HvLastError() is EAGAIN when none waits).
int HvReceiveUDPMany(HvSocket s, HvDatagram* datagrams, int count);

void HvShutdown(HvSocket s);
void HvCloseSocket(HvSocket s);

// One poll of this socket alone with a zero time-out: 1 ready, 0 not ready, -1 error. Writable
// also reads SO_ERROR, so a refused non-blocking connect answers -1.
int HvWaitWritable(HvSocket s);
int HvWaitReadable(HvSocket s);

// Waits up to `ms` for the socket (readable, or writable when `write`) or for `event` (may be
// null). Answers 1 socket ready, 2 event signalled, 0 time-out, -1 error. Does not reset the event.
int HvWaitSocketOrEvent(HvSocket s, bool write, const Event* event, uint32_t ms);

int HvLastError();                                   // errno of the last failed call on this thread
bool HvLocalAddress(HvSocket s, uint32_t* address, uint16_t* port);

// A network adapter's first IPv4 address and mask (host order).
struct HvAdapter {
    std::string name;
    uint32_t address = 0;
    uint32_t mask = 0;
};
// The adapters that are up, loopback left out, each with its first IPv4 address. False when the
// list cannot be read.
bool HvReadAdapters(std::vector<HvAdapter>& out);

// A dotted IPv4 address of exactly four decimal numbers 0..255 (blanks before a number and after
// the last are allowed). Answers the address in host order; 0 for an empty or malformed text.
uint32_t ParseIpAddress(const char* text);
// "a.b.c.d" of a host-order address.
std::string FormatIpAddress(uint32_t address);

/*
 * Finds devices by sending a UDP inquiry and turning the replies that arrive within a time window
 * into service objects. browse(0) runs broadcastService, which opens m_socket and sends, then
 * awaitBroadcastReply, which collects on the same socket and closes it. New services are appended
 * to m_services; browse(1) empties the list. The caller walks it with currentService and
 * nextService, and the browser deletes what takeCurrentService has not handed over.
 */
#include "comm/net/ServiceBrowser.h"

#include "comm/net/DiscoveryReply.h"
#include "comm/net/DiscoveryRequest.h"
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"
#include "comm/net/NetPorts.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

#include <algorithm>
#include <new>

namespace {
constexpr uint32_t GLOBAL_BROADCAST = 0xFFFFFFFF;
constexpr int RECEIVE_BUFFER = 2048;   // larger than any reply, so a long datagram shows its length
}

// A null name becomes an empty one, and a longer name is cut to 63 characters.
ServiceBrowser::ServiceBrowser(const char* ownName, uint32_t ownId)
    : m_ownName(ownName ? std::string(ownName).substr(0, 63) : std::string()), m_ownId(ownId)
{
    m_networkUp = HvInitNetwork();
    if (!m_networkUp) {
        SysLog::Write("ERROR: ServiceBrowser::ServiceBrowser(): Unable to initialize network");
        m_error = ERR_NETWORK;
    }
}

ServiceBrowser::~ServiceBrowser()
{
    // Services disconnect and the socket closes while the network is still up; the cleanup comes
    // last and only pairs with an initialisation that succeeded.
    clearServices();
    if (m_socket != HV_INVALID_SOCKET)
        HvCloseSocket(m_socket);
    if (m_networkUp)
        HvCleanupNetwork();
}

// The caller owns the result. Null means an unknown service type or, through nothrow, a failed
// allocation.
HvcomService* ServiceBrowser::CreateService(const DiscoveryReply& reply, uint32_t address)
{
    switch (reply.serviceType) {
    case SERVICE_DISK:
        return new (std::nothrow) HvcomDisk(reply, address);
    case SERVICE_MIDI:
        return new (std::nothrow) HvcomMidi(reply, address);
    case SERVICE_METER:
        return new (std::nothrow) HvcomMeter(reply, address);
    case SERVICE_HVMSG:
        return new (std::nothrow) HvcomHvMsg(reply, address);
    case SERVICE_HVMSG_METER:
        return new (std::nothrow) HvcomHvMsgMeter(reply, address);
    case SERVICE_SWUPLOAD:
        return new (std::nothrow) HvcomSWUpload(reply, address);
    case SERVICE_HVMSG_SWUPLOAD:
        return new (std::nothrow) HvcomHvMsgSWUpload(reply, address);
    default:
        return nullptr;
    }
}

// Answers 0 after clearing, for an unknown mode and when the search fails, so 0 alone does not
// tell these apart.
int ServiceBrowser::browse(int mode)
{
    if (mode == 1) {
        clearServices();
        return 0;
    }
    if (mode != 0)
        return 0;
    if (!broadcastService(m_localAddress.empty() ? nullptr : m_localAddress.c_str(), nullptr))
        return 0;
    if (!awaitBroadcastReply())
        return 0;
    return getServiceCount();
}

HvcomService* ServiceBrowser::currentService() const
{
    // nextService may leave the index one past the last entry, where there is no service.
    if (m_index < 0 || m_index >= getServiceCount())
        return nullptr;
    return m_services[static_cast<size_t>(m_index)];
}

void ServiceBrowser::nextService()
{
    if (m_index < getServiceCount())
        ++m_index;
}

HvcomService* ServiceBrowser::takeCurrentService()
{
    HvcomService* service = currentService();
    // The entry is nulled, not erased, so that the index and the other positions stay valid.
    // Ownership passes to the caller, and a second call at this position gives null, which
    // therefore does not prove the end of the list.
    if (service)
        m_services[static_cast<size_t>(m_index)] = nullptr;
    return service;
}

void ServiceBrowser::clearServices()
{
    for (HvcomService* service : m_services) {
        // An empty entry is a service that was handed over and now belongs to its taker.
        if (!service)
            continue;
        if (service->isConnected())
            service->servDisconnect();
        delete service;
    }
    m_services.clear();
    m_index = 0;
}

uint32_t ServiceBrowser::addKnownIp(const char* text)
{
    const uint32_t address = ParseIpAddress(text);
    if (address == 0)
        return 0;
    // A duplicate or an address beyond MAX_KNOWN_IPS is not stored but is still returned, so the
    // result tells that the text gave an address, not that the list grew.
    if (static_cast<int>(m_knownIps.size()) < MAX_KNOWN_IPS &&
        std::find(m_knownIps.begin(), m_knownIps.end(), address) == m_knownIps.end())
        m_knownIps.push_back(address);
    return address;
}

bool ServiceBrowser::sendRequest(const uint8_t* request, uint32_t address, uint16_t port, bool logIt)
{
    if (logIt) {
        uint32_t local = 0;
        uint16_t localPort = 0;
        HvLocalAddress(m_socket, &local, &localPort);
        SysLog::Write("ServiceBrowser::broadcastService(1) - remoteIP: HvSendUDP() from %s:%i to %s:%i",
                      FormatIpAddress(local).c_str(), localPort, FormatIpAddress(address).c_str(), port);
    }
    // Anything short of the whole request counts as a failure. m_error stays untouched, since the
    // caller fails only when no send succeeds.
    if (HvSendUDP(m_socket, request, DiscoveryRequest::SIZE, address, port) != DiscoveryRequest::SIZE) {
        SysLog::Write("ERROR: ServiceBrowser::broadcastService(): Could not send message (to %s)",
                      FormatIpAddress(address).c_str());
        return false;
    }
    return true;
}

bool ServiceBrowser::broadcastService(const char* localAddress, const char* broadcastAddress)
{
    // Each inquiry starts on a fresh socket; one left by an earlier call is closed first, or its
    // handle would be lost.
    if (m_socket != HV_INVALID_SOCKET)
        HvCloseSocket(m_socket);
    m_socket = HvCreateUdpSocket();
    if (m_socket == HV_INVALID_SOCKET) {
        SysLog::Write("ERROR: ServiceBrowser::broadcastService(): Unable to create socket");
        m_error = ERR_SOCKET;
        return false;
    }
    // Without this option the system refuses datagrams to a broadcast address.
    HvSetBroadcast(m_socket);
    const uint32_t local = localAddress ? ParseIpAddress(localAddress) : 0;
    // Port 0 lets the system pick a free port, to which the devices can reply; local address 0
    // binds to all adapters.
    if (!HvBind(m_socket, local, 0)) {
        SysLog::Write("ERROR: ServiceBrowser::broadcastService(): Unable to bind socket");
        m_error = ERR_BIND;
        HvCloseSocket(m_socket);
        m_socket = HV_INVALID_SOCKET;
        return false;
    }
    uint8_t request[DiscoveryRequest::SIZE];
    DiscoveryRequest(m_ownName.c_str(), m_ownId).Serialize(request);
    const uint16_t port = NetPorts::Discovery();

    // Linux refuses a datagram to an unroutable address at once; one such remembered address must
    // not cost the whole inquiry, so only an inquiry that reached nobody fails.
    int sent = 0;
    std::vector<HvAdapter> adapters;
    if (readAdapters(adapters) && !adapters.empty()) {
        // Each remembered address hears the inquiry once per adapter, as the devices have always seen it.
        for (const HvAdapter& adapter : adapters) {
            for (uint32_t known : m_knownIps) {
                sent += sendRequest(request, known, port, true) ? 1 : 0;
                SleepMs(KNOWN_IP_SPACING_MS);
            }
            if ((adapter.address & adapter.mask) != 0)
                sent += sendRequest(request, ~adapter.mask | adapter.address, port, false) ? 1 : 0;
        }
    } else {
        // No adapter to broadcast through: the remembered addresses and the global broadcast.
        SysLog::Write("ServiceBrowser::broadcastService(): no adapter list, using the global broadcast");
        for (uint32_t known : m_knownIps) {
            sent += sendRequest(request, known, port, true) ? 1 : 0;
            SleepMs(KNOWN_IP_SPACING_MS);
        }
        uint32_t broadcast = broadcastAddress ? ParseIpAddress(broadcastAddress) : 0;
        // Reached with no broadcast address given, or with one that yields 0.
        if (broadcast == 0)
            broadcast = GLOBAL_BROADCAST;
        sent += sendRequest(request, broadcast, port, false) ? 1 : 0;
    }
    // The socket is closed and marked invalid, so that awaitBroadcastReply returns at once if
    // called after this failure.
    if (sent == 0) {
        m_error = ERR_SEND;
        HvCloseSocket(m_socket);
        m_socket = HV_INVALID_SOCKET;
        return false;
    }
    return true;
}

bool ServiceBrowser::awaitBroadcastReply()
{
    SysLog::Write("ServiceBrowser::awaitBroadcastReply");
    if (m_socket == HV_INVALID_SOCKET)
        return false;
    // A blocking receive could hold the loop past its deadline when no device answers.
    HvSetNonBlocking(m_socket);
    uint8_t buffer[RECEIVE_BUFFER];
    TimeStamp start;
    start.Now();
    // Collects until the window closes or the list is full; the first reply does not end the wait,
    // because several devices may answer.
    while (getServiceCount() < MAX_SERVICES) {
        const uint32_t spent = start.Elapsed();
        if (spent >= REPLY_TIME_MS)
            break;
        uint32_t from = 0;
        uint16_t fromPort = 0;
        const int n = HvReceiveUDP(m_socket, buffer, sizeof buffer, &from, &fromPort);
        if (n < 0) {
            // Cannot wrap below zero, since spent was found smaller than REPLY_TIME_MS above. The
            // wait is cut to what is left of the window, and the loop then checks the clock again.
            const uint32_t rest = REPLY_TIME_MS - spent;
            HvWaitSocketOrEvent(m_socket, false, nullptr, rest < IDLE_POLL_MS ? rest : IDLE_POLL_MS);
            continue;
        }
        DiscoveryReply reply;
        if (!DiscoveryReply::Parse(buffer, static_cast<size_t>(n), reply)) {
            // The first four bytes are logged only when that many arrived; a shorter datagram
            // shows 0.
            const uint32_t magic = n >= 4 ? HvServiceFrame::Get32(buffer) : 0;
            SysLog::Write("ServiceBrowser::awaitBroadcastReply: HvReceiveUDP() from %s:%i - Unrecognized message "
                          "format, size:%i (%i), magic:%08x",
                          FormatIpAddress(from).c_str(), fromPort, DiscoveryReply::SIZE, n, magic);
            // A foreign datagram is logged and skipped without ending the search.
            continue;
        }
        SysLog::Write("ServiceBrowser::awaitBroadcastReply: HvReceiveUDP() from %s:%i - serviceType:%i",
                      FormatIpAddress(from).c_str(), fromPort, static_cast<int>(reply.serviceType));
        HvcomService* service = CreateService(reply, from);
        // A reply of unknown type has been logged by now but adds no entry.
        if (service)
            m_services.push_back(service);
    }
    // The socket serves one inquiry only, so replies that come after the window are not picked up
    // by the next search.
    HvShutdown(m_socket);
    HvCloseSocket(m_socket);
    m_socket = HV_INVALID_SOCKET;
    return getServiceCount() > 0;
}

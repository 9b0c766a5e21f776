#pragma once
#include "platform/posix/Socket.h"

#include <cstdint>
#include <string>
#include <vector>

class HvcomService;
class DiscoveryReply;

// Finds the processors' network services: one discovery inquiry to UDP port 17 of every
// remembered address and of every adapter's directed broadcast, then, for 2000 ms, one reply per
// service, each turned into a service object of its kind (not connected). Runs on the UI thread.
class ServiceBrowser {
public:
    enum : int { ERR_NONE = 0, ERR_NETWORK = 1, ERR_SOCKET = 2, ERR_BIND = 3, ERR_SEND = 4 };
    static constexpr int MAX_SERVICES = 400;
    static constexpr int MAX_KNOWN_IPS = 20;
    static constexpr uint32_t REPLY_TIME_MS = 2000;
    static constexpr uint32_t IDLE_POLL_MS = 50;
    static constexpr uint32_t KNOWN_IP_SPACING_MS = 10;

    ServiceBrowser(const char* ownName, uint32_t ownId);
    virtual ~ServiceBrowser();
    ServiceBrowser(const ServiceBrowser&) = delete;
    ServiceBrowser& operator=(const ServiceBrowser&) = delete;

    // mode 0: inquire and collect; answers the number of services now held (0 on failure).
    // mode 1: deletes every held service; answers 0.
    int browse(int mode);

    // Iteration: the caller resets the index, then takes the services over.
    void resetIndex() { m_index = 0; }
    HvcomService* currentService() const;
    void nextService();
    // Hands the current service to the caller; the browser no longer deletes it.
    HvcomService* takeCurrentService();
    int getServiceCount() const { return static_cast<int>(m_services.size()); }

    void clearServices();

    // Remembers a device address (dotted text); answers it, or 0 when it is empty, zero or malformed.
    uint32_t addKnownIp(const char* text);
    void clearKnownIps() { m_knownIps.clear(); }
    const std::vector<uint32_t>& knownIps() const { return m_knownIps; }

    int getError() const { return m_error; }
    void setLocalAddress(const char* text) { m_localAddress = text ? text : ""; }

    bool broadcastService(const char* localAddress, const char* broadcastAddress);
    bool awaitBroadcastReply();

    // Makes the service object of a reply's kind; null for kinds the program does not use.
    static HvcomService* CreateService(const DiscoveryReply& reply, uint32_t address);

protected:
    // The adapters to send directed broadcasts through; false when the list cannot be read.
    virtual bool readAdapters(std::vector<HvAdapter>& out) { return HvReadAdapters(out); }

private:
    bool sendRequest(const uint8_t* request, uint32_t address, uint16_t port, bool logIt);

    std::vector<HvcomService*> m_services;   // owned
    int m_index = 0;
    std::vector<uint32_t> m_knownIps;        // host order
    int m_error = ERR_NONE;
    HvSocket m_socket = HV_INVALID_SOCKET;
    std::string m_localAddress;
    std::string m_ownName;
    uint32_t m_ownId = 0;
    bool m_networkUp = false;
};

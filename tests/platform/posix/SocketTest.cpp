#include "platform/posix/Socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SocketTestLocal {

TEST(ParseIpAddress, AcceptsOnlyFourNumbersUpTo255)
{
    const struct { const char* name; const char* text; uint32_t expected; } cases[] = {
        { "ordinary",             "192.168.1.20",    0xC0A80114 },
        { "ten net",              "10.0.0.1",        0x0A000001 },
        { "limits",               "255.255.255.255", 0xFFFFFFFF },
        { "blanks around",        " 10. 0.0.1 ",     0x0A000001 },
        { "plus sign",            "+10.0.0.1",       0x0A000001 },
        { "empty",                "",                0 },
        { "number above 255",     "10.0.0.256",      0 },
        { "huge number",          "10.0.0.4294967297", 0 },
        { "three numbers",        "10.0.1",          0 },
        { "five numbers",         "10.0.0.1.5",      0 },
        { "empty part",           "10..0.1",         0 },
        { "trailing dot",         "10.0.0.1.",       0 },
        { "letters after",        "10.0.0.1x",       0 },
        { "letters inside",       "10.0a.0.1",       0 },
        { "negative",             "10.-1.0.1",       0 },
        { "name",                 "localhost",       0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseIpAddress(c.text), c.expected);
    }
    EXPECT_EQ(ParseIpAddress(nullptr), 0u);
    EXPECT_EQ(FormatIpAddress(0xC0A80114), "192.168.1.20");
}

TEST(Socket, RefusedNonBlockingConnectIsAnError)
{
    // A port nobody listens on: bind a socket to learn a free port, then close it again.
    const HvSocket probe = HvCreateTcpSocket();
    ASSERT_NE(probe, HV_INVALID_SOCKET);
    ASSERT_TRUE(HvBind(probe, 0x7F000001, 0));
    uint16_t port = 0;
    ASSERT_TRUE(HvLocalAddress(probe, nullptr, &port));
    HvCloseSocket(probe);

    const HvSocket s = HvCreateTcpSocket();
    ASSERT_TRUE(HvSetNonBlocking(s));
    // A non-blocking connect may return before the outcome is known; the one acceptable error at
    // this point is EINPROGRESS, and the refusal is collected below.
    if (!HvConnect(s, 0x7F000001, port)) {
        EXPECT_EQ(HvLastError(), EINPROGRESS);
    }
    int result = 0;
    // Zero means still undecided. A hundred rounds of up to 20 ms bound the wait to about two
    // seconds, so a lost answer fails the test and does not hang it.
    for (int i = 0; i < 100 && result == 0; ++i) {
        HvWaitSocketOrEvent(s, true, nullptr, 20);
        result = HvWaitWritable(s);
    }
    EXPECT_EQ(result, -1);
    // Read before the socket is closed, since a later call could replace the error.
    EXPECT_EQ(HvLastError(), ECONNREFUSED);
    HvCloseSocket(s);
}

TEST(Socket, UdpBytesAvailableIsTheNextDatagram)
{
    const HvSocket rx = HvCreateUdpSocket();
    const HvSocket tx = HvCreateUdpSocket();
    ASSERT_TRUE(HvBind(rx, 0x7F000001, 0));
    uint16_t port = 0;
    ASSERT_TRUE(HvLocalAddress(rx, nullptr, &port));
    const uint8_t small[3] = {1, 2, 3};
    const uint8_t big[200] = {};
    ASSERT_EQ(HvSendUDP(tx, small, sizeof small, 0x7F000001, port), 3);
    ASSERT_EQ(HvSendUDP(tx, big, sizeof big, 0x7F000001, port), 200);
    ASSERT_EQ(HvWaitSocketOrEvent(rx, false, nullptr, 1000), 1);
    // Two datagrams of 3 and 200 bytes have been sent, yet the answer is 3, not 203: the count
    // covers one datagram, the one the next read returns.
    EXPECT_EQ(HvBytesAvailable(rx), 3);
    uint8_t buffer[512];
    uint32_t from = 0;
    // The buffer could hold both datagrams, but a read never joins them.
    EXPECT_EQ(HvReceiveUDP(rx, buffer, sizeof buffer, &from, nullptr), 3);
    EXPECT_EQ(from, 0x7F000001u);
    EXPECT_EQ(HvBytesAvailable(rx), 200);
    HvCloseSocket(rx);
    HvCloseSocket(tx);
}

// A batch read takes what waits, up to the batch, in order, each with its sender and cut to its
// buffer; with nothing left it fails with EAGAIN and does not wait.
TEST(Socket, UdpBatchTakesTheWaitingDatagramsInOrder)
{
    const HvSocket rx = HvCreateUdpSocket();
    const HvSocket tx = HvCreateUdpSocket();
    ASSERT_TRUE(HvBind(rx, 0x7F000001, 0));
    // The sender is bound as well, so that its port is known and can be compared with the one
    // reported in the batch.
    ASSERT_TRUE(HvBind(tx, 0x7F000001, 0));
    uint16_t port = 0, txPort = 0;
    ASSERT_TRUE(HvLocalAddress(rx, nullptr, &port));
    ASSERT_TRUE(HvLocalAddress(tx, nullptr, &txPort));
    const uint8_t sizes[3] = {3, 40, 1};
    for (uint8_t n : sizes) {
        // Each payload is filled with its own length, so any byte tells which datagram it came
        // from.
        std::vector<uint8_t> payload(n, n);
        ASSERT_EQ(HvSendUDP(tx, payload.data(), n, 0x7F000001, port), n);
    }
    ASSERT_EQ(HvWaitSocketOrEvent(rx, false, nullptr, 1000), 1);
    uint8_t buffers[2][16] = {};
    HvDatagram batch[2];
    for (int i = 0; i < 2; ++i) {
        batch[i].data = buffers[i];
        // Sixteen bytes hold the first datagram whole but not the 40-byte second one, which must
        // be cut.
        batch[i].capacity = sizeof buffers[i];
    }
    // Three datagrams wait and the batch has two places, so the third stays queued for the next
    // call.
    ASSERT_EQ(HvReceiveUDPMany(rx, batch, 2), 2);
    EXPECT_EQ(batch[0].length, 3);
    EXPECT_EQ(buffers[0][2], 3);
    EXPECT_EQ(batch[1].length, 16) << "a datagram longer than its buffer is cut to it";
    EXPECT_EQ(buffers[1][15], 40);
    EXPECT_EQ(batch[0].fromAddress, 0x7F000001u);
    EXPECT_EQ(batch[1].fromPort, txPort);
    // The same entries are passed again without being refilled; just one datagram is left, so the
    // count is 1 and not the batch size.
    ASSERT_EQ(HvReceiveUDPMany(rx, batch, 2), 1);
    EXPECT_EQ(batch[0].length, 1);
    EXPECT_EQ(HvReceiveUDPMany(rx, batch, 2), -1);
    EXPECT_EQ(HvLastError(), EAGAIN);
    HvCloseSocket(rx);
    HvCloseSocket(tx);
}

}  // namespace SocketTestLocal

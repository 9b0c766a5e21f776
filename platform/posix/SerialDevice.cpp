/*
 * Drives one terminal line through the descriptor in m_fd, where -1 means closed. Open claims the
 * device, SetupLine then sets and checks the raw line settings, and Read and Write pass bytes
 * without blocking; a caller that gets 0 or a short count tries again later, with WaitWritable to
 * pause before more output. On a closed line Close and Purge do nothing, while the calls that do
 * work on the line report failure.
 */
#include "platform/posix/SerialDevice.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uint8_t XON_CHAR = 0x11;
constexpr uint8_t XOFF_CHAR = 0x13;

}  // namespace

unsigned SerialDevice::SpeedCode(int baud)
{
    static const struct { int baud; speed_t code; } speeds[] = {
        {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},       {4800, B4800},
        {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},     {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    // Only exact rates match: 14400 gives 0. No listed rate has the code 0, so SetupLine can take
    // 0 as unsupported.
    for (const auto& s : speeds) {
        if (s.baud == baud)
            return s.code;
    }
    return 0;
}

bool SerialDevice::Exists(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
        return false;
    // Links are resolved first because sysfs lists a port under its device name: a link to
    // /dev/ttyS0 must be looked up as ttyS0.
    const std::string name = std::string(real).substr(std::string(real).rfind('/') + 1);
    // Type 0 is the serial driver's "unknown": no UART answered at that port.
    std::ifstream type("/sys/class/tty/" + name + "/type");
    int kind = -1;
    // A device without a type entry, such as a pseudo-terminal, fails the extraction and counts as
    // present.
    if (type >> kind && kind == 0)
        return false;
    return true;
}

bool SerialDevice::Open(const std::string& path)
{
    Close();
    if (path.empty())
        return false;
    // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the line from becoming
    // the controlling terminal of the process.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Not shared: another copy of the program (or anything honouring the lock) is kept out.
    if (!isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    return true;
}

void SerialDevice::Close()
{
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

bool SerialDevice::SetupLine(int baud)
{
    if (m_fd < 0)
        return false;
    const speed_t speed = SpeedCode(baud);
    if (speed == 0)
        return false;
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return false;
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a mask of several bits, so it is cleared before CS8 is set. Without HUPCL the last
    // close does not drop the modem lines, DTR included.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    // With both at 0 a read returns at once with whatever has arrived.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = XON_CHAR;
    tio.c_cc[VSTOP] = XOFF_CHAR;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        return false;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return false;
    // tcsetattr succeeds when any part was applied; read back what the line really took.
    termios now{};
    if (::tcgetattr(m_fd, &now) != 0)
        return false;
    // One comparison covers four settings: after the mask, only eight data bits without parity,
    // second stop bit or RTS/CTS equals CS8.
    return ::cfgetospeed(&now) == speed && (now.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) == CS8 &&
           (now.c_iflag & (IXON | IXOFF)) == 0;
}

bool SerialDevice::SetDtr(bool on)
{
    if (m_fd < 0)
        return false;
    int bits = TIOCM_DTR;
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

void SerialDevice::Purge()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIOFLUSH);
}

int SerialDevice::Read(uint8_t* buffer, int length)
{
    if (m_fd < 0 || length < 0)
        return -1;
    const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(length));
    if (n >= 0)
        return static_cast<int>(n);
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

int SerialDevice::Write(const uint8_t* buffer, int length)
{
    if (m_fd < 0 || length < 0)
        return -1;
    const ssize_t n = ::write(m_fd, buffer, static_cast<size_t>(length));
    if (n >= 0)
        return static_cast<int>(n);
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

int SerialDevice::OutputQueueLength() const
{
    int queued = 0;
    if (m_fd < 0 || ::ioctl(m_fd, TIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
}

bool SerialDevice::WaitWritable(int ms) const
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, ms);
    // poll can report an error together with POLLOUT; such a line counts as not writable.
    return r > 0 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP | POLLNVAL));
}

bool SerialDevice::ClearError()
{
    if (m_fd < 0)
        return false;
    // A line that was unplugged or hung up no longer answers for its settings.
    termios tio{};
    return ::tcgetattr(m_fd, &tio) == 0;
}

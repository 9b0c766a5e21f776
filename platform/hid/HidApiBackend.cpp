/*
 * Connects the program to real HID devices through hidapi where its header is present at compile
 * time, and otherwise builds a backend that lists and opens nothing. Opening reads the report
 * descriptor from sysfs first, to learn the report lengths and whether reports carry ids, and then
 * opens the device itself. The resulting handle uses that knowledge to give input reports the same
 * layout in both cases.
 */
#include "platform/hid/HidApiBackend.h"

#include "platform/hid/HidReportDescriptor.h"

#include <cstring>
#include <fstream>
#include <iterator>

#if __has_include(<hidapi/hidapi.h>)
#include <hidapi/hidapi.h>
#define HELM_HAVE_HIDAPI 1
#endif

#ifdef HELM_HAVE_HIDAPI
namespace {

constexpr int MAX_REPORT = 4096;

// The report descriptor of /dev/hidrawN, as the kernel publishes it.
bool ReadCaps(const std::string& path, HidCaps& caps, bool& numbered)
{
    // Keeps the last path part: "/dev/hidraw3" reads
    // "/sys/class/hidraw/hidraw3/device/report_descriptor". Paths not named after a hidraw node
    // find no descriptor there and fail to open.
    const size_t slash = path.rfind('/');
    const std::string node = slash == std::string::npos ? path : path.substr(slash + 1);
    if (node.empty() || node.find("..") != std::string::npos)
        return false;
    std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes;
    char c;
    // get() takes raw bytes, whereas >> would skip those that look like white space. The limit
    // bounds what is read from the file.
    while (bytes.size() < 4096 && in.get(c))
        bytes.push_back(static_cast<uint8_t>(c));
    return HidReportDescriptor::ParseCaps(bytes.data(), bytes.size(), caps, numbered);
}

class HidApiDevice : public HidDevice {
public:
    // Takes over the open handle, which the destructor closes; the pointer must not be null or
    // closed elsewhere.
    HidApiDevice(hid_device* device, HidCaps caps, bool numbered) : m_device(device), m_caps(caps), m_numbered(numbered) {}
    ~HidApiDevice() override { hid_close(m_device); }

    HidCaps GetCaps() const override { return m_caps; }

    int ReadReport(uint8_t* report, int size, int timeoutMs) override
    {
        if (size <= 0)
            return -1;
        if (m_numbered) {
            const int n = hid_read_timeout(m_device, report, static_cast<size_t>(size), timeoutMs);
            return n < 0 ? -1 : n;
        }
        // hidraw hands unnumbered reports without the id byte the link's layout has in front.
        uint8_t buffer[MAX_REPORT];
        // Leaves one byte for the id: a buffer of 65 asks hidapi for at most 64.
        const int room = size - 1 < MAX_REPORT ? size - 1 : MAX_REPORT;
        const int n = hid_read_timeout(m_device, buffer, static_cast<size_t>(room), timeoutMs);
        if (n <= 0)
            return n < 0 ? -1 : 0;
        // The data moves up by one, so a 64-byte report answers 65. A time-out has already
        // returned 0 above, without an id byte, so it cannot be mistaken for a report.
        report[0] = 0;
        std::memcpy(report + 1, buffer, static_cast<size_t>(n));
        return n + 1;
    }

    int WriteReport(const uint8_t* report, int length) override
    {
        // hidapi expects the id in byte 0 here, with 0 for a device without numbered reports, so
        // output needs no shifting, unlike input.
        const int n = hid_write(m_device, report, static_cast<size_t>(length));
        return n < 0 ? -1 : n;
    }

    int SendFeatureReport(const uint8_t* report, int length) override
    {
        const int n = hid_send_feature_report(m_device, report, static_cast<size_t>(length));
        return n < 0 ? -1 : n;
    }

private:
    hid_device* m_device;
    HidCaps m_caps;
    bool m_numbered;
};

}  // namespace

HidApiBackend::HidApiBackend() : m_available(hid_init() == 0)
{
}

HidApiBackend::~HidApiBackend()
{
    // hid_exit is paired with an hid_init that succeeded.
    if (m_available)
        hid_exit();
}

std::vector<std::string> HidApiBackend::Enumerate(uint16_t vendorId)
{
    std::vector<std::string> paths;
    if (!m_available)
        return paths;
    // A product id of 0 matches any product.
    hid_device_info* list = hid_enumerate(vendorId, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        // hidapi also treats vendor 0 as a wildcard, so the vendor is compared again. The path is
        // copied, as the list is freed below.
        if (d->path && d->vendor_id == vendorId)
            paths.emplace_back(d->path);
    }
    hid_free_enumeration(list);
    return paths;
}

std::unique_ptr<HidDevice> HidApiBackend::Open(const std::string& path)
{
    if (!m_available)
        return nullptr;
    HidCaps caps;
    bool numbered = false;
    // Done before the device is opened, so a failure here leaves no handle to close.
    if (!ReadCaps(path, caps, numbered))
        return nullptr;
    hid_device* device = hid_open_path(path.c_str());
    if (!device)
        return nullptr;
    return std::make_unique<HidApiDevice>(device, caps, numbered);
}

#else   // no hidapi: no HID interfaces

HidApiBackend::HidApiBackend() = default;
HidApiBackend::~HidApiBackend() = default;
std::vector<std::string> HidApiBackend::Enumerate(uint16_t) { return {}; }
std::unique_ptr<HidDevice> HidApiBackend::Open(const std::string&) { return nullptr; }

#endif

HidApiBackend& HidApiBackend::System()
{
    // Built on the first call, with the language making concurrent first calls wait, and destroyed
    // at process exit.
    static HidApiBackend backend;
    return backend;
}

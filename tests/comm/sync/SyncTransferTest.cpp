/*
 * Runs SyncTransfer against real files in temporary folders and checks the state each operation
 * leaves behind. A transfer is started as a send, receive, upload or download, refuses another
 * start while it is busy, and ends through CloseTransfer or AbortTransfer, after which the same
 * object can start again. Failures show up as an error text, in several tests together with a
 * progress of -1. The image checks and the text file reader are called without a transfer object
 * and work on plain buffers.
 */
#include "comm/sync/SyncTransfer.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTransferTestLocal {

namespace {

// Replaces whatever the file held, and creates it even when there are no bytes to write. Binary
// mode keeps the bytes unchanged, and the stream closes on return, so the file can be opened at
// once.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores the highest byte first: 0x34567C58 at 30 puts 34 56 7C 58 in bytes 30 to 33. The vector
// must already reach at + 3.
void PutBE(std::vector<uint8_t>& d, size_t at, uint32_t v)
{
    d[at] = uint8_t(v >> 24);
    d[at + 1] = uint8_t(v >> 16);
    d[at + 2] = uint8_t(v >> 8);
    d[at + 3] = uint8_t(v);
}

// Stores the lowest byte first, so 0x23456789 becomes 89 67 45 23.
void PutLE(std::vector<uint8_t>& d, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = uint8_t(v >> (8 * i));
}

// All bytes start at zero, so a check sees only the words and versions that a test writes itself.
std::vector<uint8_t> Image(size_t size = SyncTransfer::IMAGE_CHECK_BYTES)
{
    return std::vector<uint8_t>(size, 0);
}

}  // namespace

TEST(SyncTransfer, BankFileSizeLimit)
{
    testpaths::TempDir dir;
    // The limit itself is still accepted. noLimit lifts only the upper bound: an empty file is
    // refused either way, with the same text as one that is too large.
    const struct { const char* name; size_t size; bool noLimit; const char* error; } cases[] = {
        {"exactly the limit", 500000, false, nullptr},
        {"one byte over", 500001, false, "Invalid file size"},
        {"over, without limit", 500001, true, nullptr},
        {"empty", 0, false, "Invalid file size"},
        {"empty, without limit", 0, true, "Invalid file size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bank.bin");
        std::vector<uint8_t> bytes(c.size);
        // As 13 is odd, the low byte takes all 256 values before it repeats, so lost or shifted
        // data shows up in the comparison below.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 13);
        WriteFile(path, bytes);
        SyncTransfer t;
        t.StartSendFromFile(1, path.c_str(), 257, 128, c.noLimit);
        if (c.error) {
            EXPECT_FALSE(t.IsSending());
            EXPECT_EQ(t.GetUploadErrorText(), c.error);
            EXPECT_EQ(t.GetProgress(), -1);
        } else {
            ASSERT_TRUE(t.IsSending());
            EXPECT_EQ(t.GetSendLength(), static_cast<int64_t>(c.size));
            // The buffer belongs to the transfer and is gone after CloseTransfer, so its contents
            // are compared before that call.
            EXPECT_EQ(std::vector<uint8_t>(t.GetSendData(), t.GetSendData() + c.size), bytes);
            EXPECT_EQ(t.GetFirst(), 257);
            EXPECT_EQ(t.GetCurrent(), 257);
            EXPECT_EQ(t.GetCount(), 128);
            EXPECT_EQ(t.GetResult(2), 1);
            t.CloseTransfer();
            EXPECT_FALSE(t.IsSending());
            EXPECT_EQ(t.GetSendData(), nullptr);
        }
    }
    SyncTransfer t;
    t.StartSendFromFile(1, dir.File("missing").c_str(), 1, 8, false);
    EXPECT_EQ(t.GetUploadErrorText(), "Could not open file");
}

TEST(SyncTransfer, AbortedReceiveRemovesItsFileAndABusyTaskRefusesAnother)
{
    testpaths::TempDir dir;
    const std::string path = dir.File("bank.syx");
    SyncTransfer t;
    t.StartReceiveToFile(0, 129, 128, path.c_str(), true);
    ASSERT_TRUE(t.IsReceiving());
    ASSERT_EQ(t.GetFile().Write("partial", 7), 7);

    const std::string other = dir.File("other.syx");
    t.StartReceiveToFile(0, 1, 8, other.c_str(), true);   // refused: nothing opened
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(t.GetFirst(), 129);

    // The text given here becomes the upload error text. Aborting also frees the object for the
    // next receive, which is started below on the same path.
    t.AbortTransfer("Preset transmission timed out");
    EXPECT_FALSE(t.IsReceiving());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(t.GetProgress(), -1);
    EXPECT_EQ(t.GetUploadErrorText(), "Preset transmission timed out");

    // A finished receive keeps its file.
    t.StartReceiveToFile(0, 1, 8, path.c_str(), false);
    ASSERT_TRUE(t.IsReceiving());
    t.CloseTransfer();
    EXPECT_TRUE(std::filesystem::exists(path));

    t.StartReceiveToFile(0, 1, 8, dir.File("no/such/folder").c_str(), true);
    EXPECT_EQ(t.GetUploadErrorText(), "Could not create file");

    // A named-file download's local file goes too when it is aborted.
    std::string message;
    ASSERT_TRUE(t.StartFileDownload("target", "app.bin", "ctrl.txt", message));
    const std::string local = dir.File("download.bin");
    WriteFile(local, {1, 2, 3});
    // The local path is set separately, after the download has started. From then on an abort
    // deletes that file, even though the test wrote it and not the transfer.
    t.SetDownloadFile(local.c_str());
    t.AbortTransfer("Transfer failed");
    EXPECT_FALSE(std::filesystem::exists(local));
}

TEST(SyncTransfer, UploadStartChecksFilesAndLeavesThemAlone)
{
    testpaths::TempDir dir;
    // Holds what the Kite check looks for: the frame word at 30 and version 2.50 in bytes 24 and
    // 25. The marker in the last byte lies beyond the first 64 KiB, so finding it later shows that
    // the whole file was loaded and not just the part that is checked.
    std::vector<uint8_t> kite = Image(70000);
    PutBE(kite, 30, 0x34567C58);
    kite[24] = 2;
    kite[25] = 50;
    kite[69999] = 0xAB;
    WriteFile(dir.File("app.bin"), kite);
    WriteFile(dir.File("ctrl.txt"), {'x'});
    WriteFile(dir.File("short.bin"), Image(65535));

    const struct { const char* name; const char* app; const char* ctrl; const char* error; } cases[] = {
        {"image and control file", "app.bin", "ctrl.txt", nullptr},
        {"missing control file", "app.bin", "none.txt", "Could not open control file"},
        {"missing image", "none.bin", "ctrl.txt", "Could not open application file"},
        {"image shorter than 64 KiB", "short.bin", nullptr, "Could not read from file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncTransfer t;
        // Starts at -1, so the 70000 expected later can only come from the call.
        int64_t size = -1;
        std::string message;
        const std::string folder = dir.Path().string() + "/";
        const bool ok = t.StartFileUpload(6, 0, "Kite", folder.c_str(), c.app, c.ctrl, size, message);
        EXPECT_EQ(ok, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(message, c.error);
            EXPECT_EQ(t.GetUploadErrorText(), c.error);
            continue;
        }
        EXPECT_EQ(size, 70000);
        // The buffer holds every byte of the recorded length.
        ASSERT_EQ(t.GetSendLength(), 70000);
        EXPECT_EQ(t.GetSendData()[69999], 0xAB);
        EXPECT_EQ(t.GetType(), SyncTransfer::TYPE_FILE);
        EXPECT_EQ(t.GetApplicationPath(), dir.File("app.bin"));
        EXPECT_STREQ(t.GetTargetName(), "Kite");
        std::string again;
        // The refusal is reported through the message argument and must not disturb the upload
        // already running, which is why the state is checked again afterwards.
        EXPECT_FALSE(t.StartFileUpload(6, 0, "Kite", folder.c_str(), "app.bin", nullptr, size, again));
        EXPECT_EQ(again, "Already uploading a file");
        EXPECT_TRUE(t.IsSending());   // the running upload goes on
        t.AbortTransfer("Upload failed");
    }
    // An upload only reads its files, so an abort must leave them in place, unlike a receive or
    // download, whose local file is deleted.
    EXPECT_TRUE(std::filesystem::exists(dir.File("app.bin")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("ctrl.txt")));
}

TEST(SyncTransfer, ImageChecks)
{
    // One row of the check table. build alters a zeroed image and has to be a lambda without
    // captures, since only those convert to a plain function pointer. A null error means that the
    // image is accepted.
    struct Case {
        const char* name;
        int deviceType, kind;
        void (*build)(std::vector<uint8_t>&);
        bool develop;
        const char* error;
    };
    // The kind selects where the check looks. Kind 0 wants a big-endian word at 30 that fits the
    // device type, then a minimum version from bytes 24 and 25: 2.49 is refused for a Kite and
    // 2.50 passes. The word is judged before the version, so the wrong word with version 3 gets
    // the plain text without GEN2. Kind 2 reads its version from bytes 19 and 20, and 6.99 fails
    // against 7.00 because the major number decides first. With develop set, another known frame
    // word passes whatever the device type or version.
    const Case cases[] = {
        {"Kite 2.50", 6, 0, [](auto& d) { PutBE(d, 30, 0x34567C58); d[24] = 2; d[25] = 50; }, false, nullptr},
        {"Kite 2.49", 6, 0, [](auto& d) { PutBE(d, 30, 0x34567C58); d[24] = 2; d[25] = 49; }, false,
         "Software is not a Kite GEN2 version"},
        {"Merlin image on a Kite", 5, 0, [](auto& d) { PutBE(d, 30, 0x34567C54); d[24] = 3; }, false,
         "Software is not a Kite version"},
        {"Ebony 4.20", 3, 0, [](auto& d) { PutBE(d, 30, 0x34567890); d[24] = 4; d[25] = 20; }, false, nullptr},
        {"Ebony 4.19", 4, 0, [](auto& d) { PutBE(d, 30, 0x34567890); d[24] = 4; d[25] = 19; }, false,
         "Software is not a CondorEbony GEN2 version"},
        {"Ivory word wrong", 11, 0, [](auto& d) { PutBE(d, 30, 0x34567890); }, false,
         "Software is not a CondorIvory version"},
        {"Merlin 2.50", 8, 0, [](auto& d) { PutBE(d, 30, 0x34567C54); d[24] = 2; d[25] = 50; }, false, nullptr},
        {"unit types are not checked", 14, 0, [](auto&) {}, false, nullptr},
        {"develop: any frame word", 6, 0, [](auto& d) { PutBE(d, 30, 0x34567A94); }, true, nullptr},
        {"develop: no frame word", 2, 0, [](auto& d) { PutBE(d, 30, 0x11111111); d[24] = 9; }, true,
         "Illegal software image"},
        {"Ebony package", 2, 1, [](auto& d) { d[0] = 'P'; d[1] = 'C'; d[2] = 'K'; d[3] = '8'; }, false, nullptr},
        {"Ivory package wrong", 12, 1, [](auto& d) { d[0] = 'P'; }, false, "Software is not a CondorIvory version"},
        {"Merlin package", 7, 1, [](auto& d) { PutLE(d, 28, 0x23456789); }, false, nullptr},
        {"Kite package big-endian", 5, 1, [](auto& d) { PutBE(d, 28, 0x23456789); }, false,
         "Software is not a Kite version"},
        {"Ethernet 7.00", 9, 2, [](auto& d) { PutBE(d, 24, 0x12345678); d[19] = 7; }, false, nullptr},
        {"Ethernet 6.99", 2, 2, [](auto& d) { PutBE(d, 24, 0x12345678); d[19] = 6; d[20] = 99; }, false,
         "Software is not a valid Ethernet GEN2 version"},
        {"Ethernet word", 2, 2, [](auto&) {}, false, "Software is not a valid Ethernet version"},
        {"Lattice 2.00", 2, 3, [](auto& d) { PutLE(d, 28, 0x23456789); d[24] = 2; }, false, nullptr},
        {"Lattice 1.99", 2, 3, [](auto& d) { PutLE(d, 28, 0x23456789); d[24] = 1; d[25] = 99; }, false,
         "Software is not a valid Lattice version"},
        {"Lattice word", 2, 3, [](auto&) {}, false, "Software is not a Lattice version"},
        {"Trellis", 2, 4, [](auto& d) { PutBE(d, 24, 0x23456789); }, false, nullptr},
        {"Trellis word", 2, 4, [](auto& d) { PutLE(d, 24, 0x23456789); }, false, "Software is not a Trellis version"},
        {"other file", 2, 5, [](auto&) {}, false, nullptr},
        {"unknown kind", 2, 6, [](auto&) {}, false, "Unknown software type"},
        {"negative kind", 2, -1, [](auto&) {}, false, "Unknown software type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new image for each row keeps bytes set by an earlier build from reaching the next
        // check.
        std::vector<uint8_t> image = Image();
        c.build(image);
        const char* result = SyncTransfer::CheckImage(c.deviceType, c.kind, image.data(), int(image.size()), c.develop);
        // Streaming result in the else branch is fine, because the message is only built when the
        // comparison fails, and then result is not null.
        if (c.error)
            EXPECT_STREQ(result, c.error);
        else
            EXPECT_EQ(result, nullptr) << result;
    }
}

TEST(SyncTransfer, DownloadStartAndTextFiles)
{
    SyncTransfer t;
    std::string message;
    EXPECT_FALSE(t.StartFileDownload("t", "", "ctrl", message));
    EXPECT_EQ(message, "Download file name(s) not specified");
    EXPECT_FALSE(t.IsActive());

    // Plants a nonzero result so that the 0 expected after the start proves that starting resets
    // it.
    t.SetResult(0, 2);
    ASSERT_TRUE(t.StartFileDownload("a target longer than nineteen", "app", "ctrl", message));
    EXPECT_TRUE(t.IsReceiving());
    EXPECT_EQ(t.GetResult(0), 0);
    EXPECT_EQ(t.GetResult(2), 1);
    // The target name is cut to 19 characters instead of being refused.
    EXPECT_EQ(std::string(t.GetTargetName()).size(), 19u);
    EXPECT_EQ(t.GetRemoteApplication(), "app");
    EXPECT_EQ(t.GetType(), 255);

    EXPECT_FALSE(t.StartFileDownload("t", "app", "ctrl", message));
    EXPECT_EQ(message, "Already downloading a file");
    EXPECT_TRUE(t.IsReceiving());   // the running download goes on
    t.CloseTransfer();

    testpaths::TempDir dir;
    WriteFile(dir.File("text.txt"), {'a', 'b', 'c', 'd'});
    WriteFile(dir.File("empty.txt"), {});
    char buffer[8];
    ASSERT_TRUE(SyncTransfer::ReadTextFile(dir.File("text.txt").c_str(), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abcd");
    // The size includes the terminator, so 3 leaves room for two characters. The buffer still
    // holds "abcd" from the call before, so reading "ab" shows that the terminator was written
    // over the c.
    ASSERT_TRUE(SyncTransfer::ReadTextFile(dir.File("text.txt").c_str(), buffer, 3));
    EXPECT_STREQ(buffer, "ab");   // full buffer: the last byte is the terminator
    ASSERT_TRUE(SyncTransfer::ReadTextFile(dir.File("empty.txt").c_str(), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(SyncTransfer::ReadTextFile(dir.File("none.txt").c_str(), buffer, sizeof buffer));
}

TEST(SyncTransfer, ReceiveIsWrittenBesideItsFileAndRenamedIntoPlace)
{
    testpaths::TempDir dir;
    const std::string path = dir.File("bank.syx");
    WriteFile(path, {'o', 'l', 'd'});
    SyncTransfer t;
    t.StartReceiveToFile(0, 1, 8, path.c_str(), true);
    ASSERT_TRUE(t.IsReceiving());
    ASSERT_EQ(t.GetFile().Write("new", 3), 3);
    EXPECT_EQ(std::filesystem::file_size(path), 3u);   // the former file until the receive closes
    EXPECT_TRUE(std::filesystem::exists(path + ".tmp"));
    // Closing is what renames the .tmp file over the former one. Until then the new data is found
    // only under the temporary name.
    t.CloseTransfer();
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

    // A file that cannot be put in place ends the receive as failed and leaves nothing behind.
    const std::string folder = dir.File("taken");
    std::filesystem::create_directory(folder);
    // Makes the directory non-empty, so it can neither be replaced by a rename nor deleted by a
    // plain remove.
    std::filesystem::create_directory(folder + "/inside");
    t.StartReceiveToFile(0, 1, 8, folder.c_str(), true);
    // Starting succeeds because only the .tmp name has to be free. The blocked target is noticed
    // when the file is put in place, so a caller has to look at the error text after closing too.
    ASSERT_TRUE(t.IsReceiving());
    t.CloseTransfer();
    EXPECT_FALSE(t.IsReceiving());
    EXPECT_EQ(t.GetProgress(), -1);
    EXPECT_EQ(t.GetUploadErrorText(), "Could not write to file");
    EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
}

}  // namespace SyncTransferTestLocal

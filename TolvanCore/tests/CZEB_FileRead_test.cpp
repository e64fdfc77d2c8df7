// The bounded whole-file read, and the seam's refusal of anything but a regular file: a FIFO in the place
// of a file must fail every opener at once instead of hanging it until something writes to the FIFO.
#include "TolvanCore/CZEB_FileRead.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_MappedFile.h"
#include "TolvanCore/CZEB_PropertyBag.h"
#include "kernel_testing/FifoTrap.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::FifoTrap;
using tolvan_testing::TempFolder;
using F = CZEB_File_w32;
using M = CZEB_MappedFile;

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(CZEB_ReadFilePrefix, ReadsToTheEndOrTheLimit) {
    const TempFolder folder{"zeb-read"};
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    struct Case {
        const char* content;
        uint64_t limit;
        const char* read;
        bool more;
    };
    const Case cases[] = {
        {"", 10, "", false},
        {"abcdef", 10, "abcdef", false},
        {"abcdef", 6, "abcdef", false},  // exactly the limit: nothing is left
        {"abcdef", 4, "abcd", true},
        {"abcdef", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " / " + std::to_string(c.limit));
        const std::string path = folder.Write("file", c.content);
        std::vector<uint8_t> out = {1, 2, 3};
        bool more = !c.more;
        ASSERT_EQ(CZEB_ReadFilePrefix(fs, path, c.limit, out, &more), 0u);
        EXPECT_EQ(Text(out), c.read);
        EXPECT_EQ(more, c.more);
    }
    // A file larger than a read buffer reads whole.
    const std::string big(200000, 'x');
    std::vector<uint8_t> out;
    ASSERT_EQ(CZEB_ReadFilePrefix(fs, folder.Write("big", big), 1u << 20, out), 0u);
    EXPECT_EQ(Text(out), big);
    EXPECT_EQ(CZEB_ReadFilePrefix(fs, folder.Path("missing"), 10, out), 2u);
    EXPECT_TRUE(out.empty());
}

// Every way a file is opened, each on something that is not a regular file. Before the seam refused
// them, the property bag, the bounded read and the support-file readers opened a FIFO blocking and hung.
TEST(CZEB_FileSystem, OpenersRefuseWhatIsNotARegularFileWithoutWaiting) {
    const TempFolder folder{"zeb-fifo"};
    const FifoTrap fifo(folder.Path("trap.qry"));
    const std::string socketPath = folder.Path("socket.qry");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string folderPath = folder.MakeFolder("folder.qry");

    struct Opener {
        const char* name;
        std::function<bool(const std::string&)> opens;
    };
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    const Opener openers[] = {
        {"seam read",
         [&](const std::string& p) {
             int fd = -1;
             const int error = fs.Open(p, O_RDONLY | O_CLOEXEC, 0, fd);
             if (fd >= 0) fs.Close(fd);
             return error == 0;
         }},
        {"seam read-write create",
         [&](const std::string& p) {
             int fd = -1;
             const int error = fs.Open(p, O_RDWR | O_CREAT | O_CLOEXEC, 0666, fd);
             if (fd >= 0) fs.Close(fd);
             return error == 0;
         }},
        {"bounded read",
         [&](const std::string& p) {
             std::vector<uint8_t> out;
             return CZEB_ReadFilePrefix(fs, p, 100, out) == 0;
         }},
        {"property bag", [](const std::string& p) { return CZEB_PropertyBag().LoadFile(p) == 0; }},
        {"file copy", [&](const std::string& p) { return CZEB_CopyFile(p, folder.Path("copy")) == 0; }},
        {"file",
         [](const std::string& p) { return F().Open(p.c_str(), F::kModeRead | F::kModeOpenExisting); }},
        {"file, working copy",
         [](const std::string& p) {
             return F().Open(p.c_str(), F::kModeWrite | F::kModeOpenAlways | F::kModeTempCopy);
         }},
        {"mapped file", [](const std::string& p) { return M().Open(p.c_str(), M::kRead, 0); }},
        {"mapped file, working copy",
         [](const std::string& p) { return M().Open(p.c_str(), M::kRead | M::kWrite | M::kTempCopy, 0); }},
    };
    for (const std::string& path : {fifo.Path(), socketPath, folderPath, std::string("/dev/null")}) {
        for (const Opener& opener : openers) {
            SCOPED_TRACE(path + ", " + opener.name);
            bool opened = true;
            EXPECT_TRUE(fifo.Returns([&] { opened = opener.opens(path); })) << "the open waited on the FIFO";
            EXPECT_FALSE(opened);
        }
    }
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"folder.qry", "socket.qry", "trap.qry"}));
    ::close(listener);

    int fd = -1;
    EXPECT_EQ(fs.Open(fifo.Path(), O_RDONLY, 0, fd), EACCES);
    EXPECT_EQ(fs.Open(folderPath, O_RDONLY, 0, fd), EISDIR);
    ASSERT_EQ(fs.Open(folderPath, O_RDONLY | O_DIRECTORY, 0, fd), 0);  // a folder asked for as one
    fs.Close(fd);
    // A regular file opens blocking, as asked.
    ASSERT_EQ(fs.Open(folder.Write("plain", "x"), O_RDONLY, 0, fd), 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    fs.Close(fd);
}

}  // namespace

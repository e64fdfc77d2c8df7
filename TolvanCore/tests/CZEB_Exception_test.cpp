// Tests of the exception family, the Win32 error numbers and texts, and the per-thread translator install.
#include "TolvanCore/CZEB_Exception.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "TolvanCore/CZEB_SE_Translator.h"
#include "TolvanCore/CZEB_Win32Error.h"

namespace {

// Each row raises through a captureless lambda stored as a function pointer, and the handler takes
// the base by const reference, so the derived object is not sliced. For the file row the argument
// 5 picks the text "Access is denied." while GetCode stays at -4.
TEST(CZEB_ExceptionTest, DerivedExceptionsAreCaughtAsTheBase) {
    struct Case {
        const char* name;
        void (*raise)();
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"memory", [] { throw CZEB_MemoryException(); }, -2, "Unable to allocate memory."},
        {"resource", [] { throw CZEB_ResourceException(); }, -3, "Unable to allocate resource."},
        {"file", [] { throw CZEB_FileException(5); }, -4, "Access is denied."},
        {"own code", [] { throw CZEB_Exception(1234, "index page damaged"); }, 1234, "index page damaged"},
    };
    for (const Case& c : cases) {
        // Without this flag a raise that returned normally would skip the checks in the handler,
        // and the row would pass.
        bool caught = false;
        try {
            c.raise();
        } catch (const CZEB_Exception& e) {
            caught = true;
            EXPECT_EQ(e.GetCode(), c.code) << c.name;
            EXPECT_STREQ(e.GetMessage().GetString(), c.message) << c.name;
        }
        EXPECT_TRUE(caught) << c.name;
    }
}

TEST(CZEB_ExceptionTest, CopiesShareTheMessageAndSetMessageReplacesIt) {
    CZEB_Exception e(7, "first");
    const CZEB_Exception copy(e);
    // This compares two addresses, not two texts, so it holds just while both objects point at one
    // buffer; an equal text in a second buffer would fail.
    EXPECT_EQ(copy.GetMessage().GetString(), e.GetMessage().GetString());
    e.SetMessage("second");
    EXPECT_STREQ(e.GetMessage().GetString(), "second");
    EXPECT_STREQ(copy.GetMessage().GetString(), "first");
}

TEST(CZEB_ExceptionTest, FileExceptionAfterAFailedOpenOfAMissingFile) {
    const int fd = open("/nonexistent-dir-of-tolvan/missing.grf", O_RDONLY);
    ASSERT_LT(fd, 0);
    // No error number is passed: the 2 expected below is the ENOENT that open left in errno, so
    // nothing that can change errno may come between the two.
    const CZEB_FileException e;
    EXPECT_EQ(e.GetCode(), -4);
    EXPECT_EQ(e.GetError(), 2u);
    EXPECT_STREQ(e.GetMessage().GetString(), "The system cannot find the file specified.");
}

TEST(CZEB_ExceptionTest, Win32ErrorNumbersFromErrno) {
    struct Case {
        int errnoValue;
        uint32_t win32;
    };
    // EACCES and EPERM both give 5, so the mapping cannot be reversed.
    const Case cases[] = {{0, 0},        {ENOENT, 2},  {ENOTDIR, 3}, {EACCES, 5},        {EPERM, 5},
                          {EBADF, 6},    {ENOMEM, 8},  {EROFS, 19},  {EEXIST, 80},       {EINVAL, 87},
                          {ENOSPC, 112}, {EFBIG, 223}, {EIO, 1117},  {ENAMETOOLONG, 206}};
    for (const Case& c : cases)
        EXPECT_EQ(CZEB_Win32ErrorFromErrno(c.errnoValue), c.win32) << c.errnoValue;

    // An errno without counterpart keeps its number in the application range and its C library text.
    const uint32_t other = CZEB_Win32ErrorFromErrno(EPIPE);
    // On Linux EPIPE is 32, which gives 0x20000020.
    EXPECT_EQ(other, 0x20000000u | static_cast<uint32_t>(EPIPE));
    EXPECT_FALSE(CZEB_Win32ErrorText(other).IsEmpty());
    EXPECT_TRUE(CZEB_Win32ErrorText(99999).IsEmpty());
    EXPECT_TRUE(CZEB_FileException(99999).GetMessage().IsEmpty());
    EXPECT_EQ(CZEB_FileException(99999).GetError(), 99999u);
}

TEST(CZEB_ExceptionTest, TranslatorIsInstalledPerThread) {
    // Both flags start at the opposite of what is expected, so a worker that never assigned them
    // fails the test.
    bool workerBefore = true;
    bool workerAfter = false;
    std::thread worker([&] {
        workerBefore = IsSETranslatorInstalled();
        InstallSETranslator();
        workerAfter = IsSETranslatorInstalled();
    });
    worker.join();
    EXPECT_FALSE(workerBefore);
    EXPECT_TRUE(workerAfter);
    // The worker's install does not reach this thread.
    std::thread other([] { EXPECT_FALSE(IsSETranslatorInstalled()); });
    other.join();
}

TEST(CZEB_ExceptionTest, TranslatorThrowsTheFaultOutsideTheFamily) {
    // Declared outside the try block so that its address is still valid when the handler compares
    // it.
    const int details = 0;
    try {
        SETranslator(kCZEB_SE_InPageError, &details);
        FAIL() << "no exception";
    } catch (const CZEB_Exception&) {
        // The base handler comes first: if the fault type were derived from CZEB_Exception, it
        // would land here.
        FAIL() << "a fault is not a CZEB_Exception";
    } catch (const CZEB_SE_Exception& e) {
        EXPECT_EQ(e.GetCode(), 0xC0000006u);
        EXPECT_EQ(e.GetDetails(), &details);
    }
}

}  // namespace

// A FIFO in the place of a file, for the tests of readers that must refuse anything but a regular file:
// an open that waits for a writer would hang the reader, and the test with it, for ever.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace tolvan_testing {

// Contract:
// - The constructor makes a FIFO at path (mkfifo) and throws std::runtime_error when it cannot; the
//   destructor removes it.
// - Returns(call) runs call on the calling thread while a watchdog waits. A call still running after the
//   grace period is taken to be blocked on the FIFO: the watchdog then opens the FIFO's write end and
//   closes it again (every 100 ms until the call ends), which releases a blocked open and ends its reads
//   at once. The result says whether the call ended by itself, so a reader that blocks fails its test
//   instead of hanging it.
class FifoTrap {
  public:
    explicit FifoTrap(std::string path);
    ~FifoTrap();
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    const std::string& Path() const { return m_path; }
    bool Returns(const std::function<void()>& call,
                 std::chrono::milliseconds grace = std::chrono::milliseconds(2000)) const;

  private:
    std::string m_path;
};

}  // namespace tolvan_testing

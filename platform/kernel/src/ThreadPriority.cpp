// Lowering the calling thread's priority: a nice value of its own (Linux keeps one per thread).
#include "kernel/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kernel {

void LowerThreadPriority(int steps) {
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno != 0) return;
    setpriority(PRIO_PROCESS, self, std::min(nice + steps, 19));
}

}  // namespace kernel

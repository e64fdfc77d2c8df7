// The priority of the calling thread: the render threads and the drawing analysis run a step below the
// user-interface thread, so that a long pass never makes the window slow to answer.
#pragma once

namespace kernel {

// How far below normal a background thread runs, in nice steps.
inline constexpr int kBelowNormalNice = 4;

// Lowers the calling thread's priority by `steps` nice steps, as far as the system allows (19 at most);
// a refusal leaves the thread as it is.
void LowerThreadPriority(int steps = kBelowNormalNice);

}  // namespace kernel

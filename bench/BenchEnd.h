#pragma once
// What a benchmark keeps alive for later ones (a long run played on) is let go by the
// benchmarks' own main once they are over, while everything it stands on is still there. Left
// to the statics' teardown at exit it would go after the engine's own statics, in an order
// nobody chooses.
#include <functional>

namespace grel::bench {

// `release` runs once, after the last benchmark, newest first.
void AtEnd(std::function<void()> release);
void ReleaseAll();

}  // namespace grel::bench

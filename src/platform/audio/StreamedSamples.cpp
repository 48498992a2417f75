/*
 * Fills one buffer front to back, coordinating maker and readers through two atomic counters
 * instead of a lock.
 */
#include "platform/audio/StreamedSamples.h"

#include <algorithm>
#include <utility>

namespace grel {

// Without a source the size is 0, so MakeMore returns before using the null pointer.
StreamedSamples::StreamedSamples(std::size_t size, std::unique_ptr<SampleSource> source)
    : data_(new float[size]), size_(source ? size : 0), source_(std::move(source)) {}

std::size_t StreamedSamples::MakeMore(std::size_t most) {
  const std::size_t made = made_.load(std::memory_order_relaxed);
  const std::size_t n = std::min(most, size_ - made);
  if (n == 0) return 0;
  source_->Next(data_.get() + made, n);
  made_.store(made + n, std::memory_order_release);
  if (made + n == size_) source_.reset();
  return n;
}

std::size_t StreamedSamples::KeepAhead(std::size_t ahead, std::size_t most) {
  const std::size_t want = std::min(size_, ReadAt() + ahead);
  const std::size_t made = made_.load(std::memory_order_relaxed);
  // With 450 made, 500 wanted and `most` 30, this makes 30; later calls close the gap.
  return want > made ? MakeMore(std::min(most, want - made)) : 0;
}

void StreamedSamples::NoteRead(std::size_t position) {
  std::size_t seen = readAt_.load(std::memory_order_relaxed);
  // A failed exchange reloads `seen`, so a reader that is behind stops and the mark never moves
  // back.
  while (position > seen && !readAt_.compare_exchange_weak(seen, position, std::memory_order_relaxed)) {
  }
}

}  // namespace grel

#pragma once
// A clip's samples made a block at a time while it plays, instead of all before it starts: the
// game's thread makes them a little ahead of where the audio thread reads, and the audio thread
// reads only what is made. Made samples are kept, so a loop's second time round makes nothing.
// One thread makes and any number read; the count of made samples is published after them.
#include <atomic>
#include <cstddef>
#include <memory>

namespace grel {

// Writes a clip's samples in order, `count` at a time.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  virtual void Next(float* out, std::size_t count) = 0;
};

class StreamedSamples {
 public:
  StreamedSamples(std::size_t size, std::unique_ptr<SampleSource> source);
  StreamedSamples(const StreamedSamples&) = delete;
  StreamedSamples& operator=(const StreamedSamples&) = delete;

  std::size_t Size() const { return size_; }
  std::size_t Made() const { return made_.load(std::memory_order_acquire); }
  bool Complete() const { return Made() == size_; }
  // The first Made() samples may be read.
  const float* Data() const { return data_.get(); }

  // Makes up to `most` more samples; returns how many. The making thread's.
  std::size_t MakeMore(std::size_t most);
  // Makes samples until `ahead` lie made past the furthest point read, `most` at a time at
  // most, so that one call never takes long; returns how many were made.
  std::size_t KeepAhead(std::size_t ahead, std::size_t most);
  // A reader tells how far it has read (KeepAhead keeps ahead of the furthest).
  void NoteRead(std::size_t position);
  std::size_t ReadAt() const { return readAt_.load(std::memory_order_relaxed); }

 private:
  // Not value-initialised: pages are touched only as samples are made.
  std::unique_ptr<float[]> data_;
  std::size_t size_;
  std::atomic<std::size_t> made_{0};
  std::atomic<std::size_t> readAt_{0};
  std::unique_ptr<SampleSource> source_;  // let go once every sample is made
};

}  // namespace grel

/*
 * Refuses YAML text that is too long, then walks it as parser events through a Guard before
 * yaml-cpp builds nodes from the same text. The Guard keeps a stack of the maps and lists now open
 * and a table of anchored nodes with their expanded sizes. Events must arrive in document order,
 * since the top of the stack tells whether the next node is a key or a value. Faults leave as
 * LoadError.
 */
#include "platform/data/YamlText.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/LoadError.h"

namespace grel {
namespace {

[[noreturn]] void FailAtMark(const YAML::Mark& mark, const std::string& reason) {
  const bool known = mark.line >= 0;
  throw LoadError(reason, known ? mark.line + 1 : 0, known ? mark.column + 1 : 0);
}

// Checks the event stream of one document against the rules in the header.
class Guard final : public YAML::EventHandler {
 public:
  explicit Guard(const YamlLimits& limits) : limits_(limits) {}

  // Where the document began.
  const YAML::Mark& Start() const { return start_; }

  void OnDocumentStart(const YAML::Mark& mark) override { start_ = mark; }
  void OnDocumentEnd() override {}

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    if (ExpectingKey()) FailAtMark(mark, "a key must not be empty (write ~ in quotes to use it as a key)");
    Leaf(mark, anchor, {});
  }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override {
    if (ExpectingKey()) CheckKey(mark, value);
    Leaf(mark, anchor, value);
  }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const auto it = anchored_.find(anchor);
    // An anchor is entered when its node opens but marked done only when it closes, so an alias
    // met in between points into its own node.
    if (it == anchored_.end() || !it->second.done) FailAtMark(mark, "an alias stands inside the node it names");
    const Anchored& a = it->second;
    if (ExpectingKey()) {
      if (!a.scalar) FailAtMark(mark, "a key must be a plain name, not an alias of a map or a list");
      CheckKey(mark, a.value);
    }
    // The alias takes the place of its node's top level, hence the -1. In a root map, Depth() is
    // 2; an anchored list of scalars has height 2, so the deepest value lies at 2 - 1 + 2 = 3.
    Count(mark, a.nodes, Depth() - 1 + a.height);
    ChildDone();
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    if (ExpectingKey()) FailAtMark(mark, "a key must be a plain name, not a list");
    Open(mark, anchor, false);
  }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    if (ExpectingKey()) FailAtMark(mark, "a key must be a plain name, not a map");
    Open(mark, anchor, true);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapEnd() override { Close(); }

 private:
  // What an alias needs to be charged as if its node were written out again. The text is kept for
  // scalars only, so that an alias used as a key can be checked for duplicates.
  struct Anchored {
    std::size_t nodes = 1;  // expanded size of the node
    int height = 1;         // levels from the node down to its deepest value, itself included
    bool done = false;
    bool scalar = false;
    std::string value;
  };
  struct Frame {
    bool map = false;
    // Matters in maps only: true before a key, false before its value.
    bool expectKey = true;
    YAML::anchor_t anchor = YAML::NullAnchor;
    // The running total before this node was counted, so that Close can work out the node's size
    // by subtraction.
    std::size_t nodesBefore = 0;
    int depth = 0;
    int deepest = 0;
    std::unordered_map<std::string, int> keyLines;
  };

  // Depth a node opened now would have (the root is at depth 1).
  int Depth() const { return int(frames_.size()) + 1; }
  bool ExpectingKey() const { return !frames_.empty() && frames_.back().map && frames_.back().expectKey; }

  void CheckKey(const YAML::Mark& mark, const std::string& key) {
    // emplace leaves an existing entry alone, so the line stored is that of the first use and the
    // message can name both.
    const auto [it, fresh] = frames_.back().keyLines.emplace(key, mark.line + 1);
    if (!fresh)
      FailAtMark(mark, "the key " + QuotedValue(key) + " is given twice in one map (lines " + std::to_string(it->second) +
                           " and " + std::to_string(mark.line + 1) + ")");
  }

  void Count(const YAML::Mark& mark, std::size_t nodes, int deepest) {
    // Both terms are at most maxNodes, because a total above it throws here and an anchored size
    // is a difference of such totals. Nested aliases therefore stop at the limit instead of
    // growing without end.
    nodes_ += nodes;
    if (nodes_ > limits_.maxNodes)
      FailAtMark(mark, "more than " + std::to_string(limits_.maxNodes) + " values (aliases counted as what they stand for)");
    if (deepest > limits_.maxDepth)
      FailAtMark(mark, "maps and lists nested more than " + std::to_string(limits_.maxDepth) + " deep");
    if (!frames_.empty()) frames_.back().deepest = std::max(frames_.back().deepest, deepest);
  }

  void ChildDone() {
    // Keys and values both end here, so a map flips between the two; in a list the flag stays as
    // it is.
    if (!frames_.empty() && frames_.back().map) frames_.back().expectKey = !frames_.back().expectKey;
  }

  void Leaf(const YAML::Mark& mark, YAML::anchor_t anchor, const std::string& value) {
    Count(mark, 1, Depth());
    if (anchor != YAML::NullAnchor) anchored_[anchor] = Anchored{1, 1, true, true, value};
    ChildDone();
  }

  void Open(const YAML::Mark& mark, YAML::anchor_t anchor, bool map) {
    const int depth = Depth();
    // Taken before Count so that the node itself is part of its size. The frame is pushed after
    // Count, which must record the depth in the parent.
    const std::size_t before = nodes_;
    Count(mark, 1, depth);
    if (anchor != YAML::NullAnchor) anchored_[anchor] = Anchored{};
    Frame frame;
    frame.map = map;
    frame.anchor = anchor;
    frame.nodesBefore = before;
    frame.depth = depth;
    frame.deepest = depth;
    frames_.push_back(std::move(frame));
  }

  // Fixes the size and height of an anchored node. A list of three scalars opened at a total of 10
  // closes at 14 and has 4 nodes; opened at depth 2 with values at depth 3, it has height 2. The
  // frame is popped first, so the last steps act on the parent.
  void Close() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.anchor != YAML::NullAnchor) {
      Anchored& a = anchored_[frame.anchor];
      a.nodes = nodes_ - frame.nodesBefore;
      a.height = frame.deepest - frame.depth + 1;
      a.done = true;
    }
    if (!frames_.empty()) frames_.back().deepest = std::max(frames_.back().deepest, frame.deepest);
    ChildDone();
  }

  // Held by reference: the limits must outlive the guard.
  const YamlLimits& limits_;
  std::vector<Frame> frames_;
  std::unordered_map<YAML::anchor_t, Anchored> anchored_;
  std::size_t nodes_ = 0;
  YAML::Mark start_ = YAML::Mark::null_mark();
};

}  // namespace

YAML::Node YamlText::Parse(std::string_view text, const YamlLimits& limits) {
  if (text.size() > limits.maxBytes)
    throw LoadError("the file is " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(limits.maxBytes) + " a file may have",
                    0, 0);
  const std::string owned(text);
  try {
    std::istringstream stream(owned);
    YAML::Parser parser(stream);
    Guard first(limits);
    if (parser.HandleNextDocument(first)) {
      // The node loader would drop a second document without a word.
      Guard second(limits);
      // The second document is walked in full with a guard of its own, so a fault inside it is
      // reported ahead of this one.
      if (parser.HandleNextDocument(second)) FailAtMark(second.Start(), "a file holds one document only");
    }
    return YAML::Load(owned);
  } catch (const YAML::Exception& e) {
    FailAtMark(e.mark, e.msg);
  }
}

}  // namespace grel

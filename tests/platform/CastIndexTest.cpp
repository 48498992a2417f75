// The cast index against the plain answer: every box a ray crosses is met, once, whatever mix of
// small, large, riding and far boxes it holds, however they moved and left, and however the ray
// runs (along the grid's lines, straight down, without end).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/CastIndex.h"

namespace grel {
namespace {

struct Box {
  Vec3 min{0}, max{0};
  bool in = false;
};

// Where the ray first meets the box within [0, reach], or a negative number.
float Entry(const Box& b, const Vec3& o, const Vec3& d, float reach) {
  float enter = 0, leave = reach;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (o[i] < b.min[i] || o[i] > b.max[i]) return -1;
      continue;
    }
    float t0 = (b.min[i] - o[i]) / d[i], t1 = (b.max[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave ? enter : -1;
}

class CastIndexTest : public ::testing::Test {
 protected:
  std::mt19937 random{7};
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  Box RandomBox() {
    Box b;
    const int kind = Below(10);
    // Mostly cells and parts of a board, some spanning many squares, a few far out (which leaves
    // the grid sparse, or past its reach).
    const float size = kind < 7 ? Between(0.05f, 2.5f) : kind < 9 ? Between(10, 40) : Between(0.5f, 3);
    const float spread = kind < 9 ? 60 : Below(2) ? 2e6f : 5e7f;
    Vec3 centre(Between(-spread, spread), Between(-3, 3), Between(-spread, spread));
    // Some sit exactly on the grid's lines.
    if (Below(4) == 0) centre = glm::round(centre / 2.0f) * 2.0f;
    const Vec3 half(size * Between(0.2f, 1), Between(0.05f, 1.5f), size * Between(0.2f, 1));
    b.min = centre - half;
    b.max = centre + half;
    b.in = true;
    return b;
  }
  void Ray(Vec3& o, Vec3& d, float& reach) {
    o = Vec3(Between(-70, 70), Between(-4, 6), Between(-70, 70));
    const int kind = Below(6);
    if (kind == 0) d = Vec3(0, -1, 0);                                    // straight down
    else if (kind == 1) d = Vec3(Below(2) ? 1 : -1, 0, 0);                // along x
    else if (kind == 2) d = Vec3(0, 0, Below(2) ? 1 : -1);                // along z
    else if (kind == 3) d = Vec3(Between(-1, 1), 0, Between(-1, 1));      // flat
    else d = Vec3(Between(-1, 1), Between(-1, 1), Between(-1, 1));
    if (kind == 1 || kind == 2 || Below(5) == 0) o = glm::round(o / 2.0f) * 2.0f;  // on a line
    const int length = Below(4);
    reach = length == 0 ? std::numeric_limits<float>::infinity() : length == 1 ? Between(100, 300) : Between(0.5f, 8);
  }
};

TEST_F(CastIndexTest, EveryBoxARayCrossesIsMetOnceAndTheNearestHitIsTheNearest) {
  CastIndex index;
  std::vector<Box> boxes(400);
  std::vector<bool> riding(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i] = RandomBox();
    riding[i] = Below(5) == 0;
    index.Place(int(i), boxes[i].min, boxes[i].max, riding[i]);
  }
  for (int round = 0; round < 40; ++round) {
    // Between rounds: some move a little, some far, some leave, some come back, some change tree.
    for (int k = 0; k < 40; ++k) {
      const int i = Below(int(boxes.size()));
      Box& b = boxes[std::size_t(i)];
      switch (Below(5)) {
        case 0: {
          const Vec3 by(Between(-0.2f, 0.2f), 0, Between(-0.2f, 0.2f));
          b.min += by;
          b.max += by;
          break;
        }
        case 1: b = RandomBox(); break;
        case 2: b.in = false; break;
        case 3: b.in = true; break;
        case 4: riding[std::size_t(i)] = !riding[std::size_t(i)]; break;
      }
      if (b.in) index.Place(i, b.min, b.max, riding[std::size_t(i)]);
      else index.Remove(i);
    }
    for (int r = 0; r < 200; ++r) {
      Vec3 o, d;
      float reach;
      Ray(o, d, reach);
      const std::string what = "round " + std::to_string(round) + " ray " + std::to_string(r);

      std::map<int, int> met;
      index.Walk(o, d, reach, [&](int id, float left) {
        ++met[id];
        return left;
      });
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool crossed = boxes[i].in && Entry(boxes[i], o, d, reach) >= 0;
        if (crossed) {
          EXPECT_EQ(met[int(i)], 1) << what << ": box " << i << " is crossed";
        } else if (!boxes[i].in) {
          EXPECT_EQ(met.count(int(i)), 0u) << what << ": box " << i << " left";
        }
      }
      for (const auto& [id, times] : met) EXPECT_LE(times, 1) << what << ": box " << id << " met twice";

      // The nearest, as a cast finds it: each hit shortens the ray.
      int nearest = -1;
      float nearestT = reach;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const float t = boxes[i].in ? Entry(boxes[i], o, d, reach) : -1;
        if (t >= 0 && (nearest < 0 || t < nearestT)) {
          nearest = int(i);
          nearestT = t;
        }
      }
      int found = -1;
      float foundT = reach;
      index.Walk(o, d, reach, [&](int id, float left) {
        const float t = Entry(boxes[std::size_t(id)], o, d, left);
        if (t < 0 || (found >= 0 && t >= foundT)) return left;
        found = id;
        foundT = t;
        return t;
      });
      if (nearest < 0) {
        EXPECT_EQ(found, -1) << what;
      } else {
        ASSERT_NE(found, -1) << what << ": box " << nearest << " at " << nearestT;
        EXPECT_FLOAT_EQ(foundT, nearestT) << what;
      }
    }
  }
}

}  // namespace
}  // namespace grel

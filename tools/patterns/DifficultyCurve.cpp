/*
 * Turns the sums gathered by PatternBoards::Run into one mean score per step, checks how those
 * means rise and fall, and draws them. The constructor does all the statistics once; Breaks, Text
 * and Plot only read the resulting points. Main ties it together: it takes out its own option,
 * leaves the rest to PatternBoards, runs the boards, then prints, checks and draws the curve. The
 * drawing needs no graphics library, just a small pixel canvas whose bytes go to stb_image_write.
 */
#include "tools/patterns/DifficultyCurve.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace grel {
namespace {

// Digits 3 x 5, a row per three bits, for the axes' numbers.
constexpr unsigned short kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// A white image of three bytes per pixel, row after row without padding, which is the layout
// WritePng passes on.
struct Canvas {
  int width, height;
  std::vector<unsigned char> rgb;
  Canvas(int w, int h) : width(w), height(h), rgb(std::size_t(w * h * 3), 255) {}
  void Dot(int x, int y, const unsigned char (&c)[3]) {
    // Pixels outside the image are dropped here, so lines, boxes and digits may run over the edge
    // without tests of their own.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    unsigned char* p = &rgb[std::size_t((y * width + x) * 3)];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  }
  void Line(int x0, int y0, int x1, int y1, const unsigned char (&c)[3], int thick = 1) {
    // One step per pixel of the longer side leaves no holes in the line. The 1 keeps the division
    // below valid when both ends are the same point.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
      const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
      // The thickness is a square around each point: 2 covers offsets -1 and 0, and 1 covers just
      // the point.
      for (int dx = 0; dx < thick; ++dx)
        for (int dy = 0; dy < thick; ++dy) Dot(x + dx - thick / 2, y + dy - thick / 2, c);
    }
  }
  void Box(int x, int y, int r, const unsigned char (&c)[3]) {
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) Dot(x + dx, y + dy, c);
  }
  // A whole number, its left edge at x, top at y, in pixels of `scale`.
  void Number(int value, int x, int y, const unsigned char (&c)[3], int scale = 2) {
    const std::string text = std::to_string(value);
    for (char ch : text) {
      // Anything but a digit is skipped without taking up room, so a minus sign would not show.
      if (ch < '0' || ch > '9') continue;
      const unsigned short bits = kDigits[ch - '0'];
      // Bit 14 is the top left pixel and bit 0 the bottom right one: row 4, column 2 gives 14 - 12
      // - 2 = 0.
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (bits >> (14 - row * 3 - col) & 1)
            for (int sx = 0; sx < scale; ++sx)
              for (int sy = 0; sy < scale; ++sy) Dot(x + col * scale + sx, y + row * scale + sy, c);
      // Three columns and one empty one: at scale 2 a digit is 6 pixels wide and the next starts 8
      // further on.
      x += 4 * scale;
    }
  }
};

constexpr unsigned char kInk[3] = {40, 40, 40};
constexpr unsigned char kGrid[3] = {225, 225, 225};
constexpr unsigned char kCurve[3] = {30, 100, 200};
constexpr unsigned char kBoss[3] = {200, 40, 40};

}  // namespace

double BoardDifficulty::Score() const {
  // For example 4 hazards, 2 enemies, 60 safe cells on 20 rows of width 5 and a narrowest window
  // of 0.5 s give 4 + 6 + (5 - 3) + 4 = 16. The two tests below keep an empty board or a walk
  // without a timed hazard from dividing by zero.
  double score = double(hazards) + 3.0 * double(enemies);
  if (rows > 0 && width > 0) score += double(width) - double(safeCells) / double(rows);
  if (narrowest > 0) score += 2.0 / double(narrowest);
  return score;
}

DifficultyCurve::DifficultyCurve(const PatternBoards::Report& report) {
  for (const auto& [step, figures] : report.levels) {
    if (figures.boards <= 0) continue;
    const double n = double(figures.boards);
    const double mean = figures.score / n;
    // Sample variance from the two running sums. Scores 10 and 14 give a mean of 12, a variance of
    // (296 - 288) / 1 = 8 and an error of sqrt(8 / 2) = 2. Rounding can push the difference just
    // below zero, hence the max, as a square root follows. A single board has error 0, so only the
    // tolerance shields it in Breaks.
    const double variance = n > 1 ? std::max(0.0, (figures.scoreSquares - n * mean * mean) / (n - 1)) : 0.0;
    points_.push_back({step, mean, std::sqrt(variance / n), report.bosses.count(step) > 0});
  }
}

std::vector<std::string> DifficultyCurve::Breaks(double tolerance) const {
  std::vector<std::string> breaks;
  char line[200];
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& a = points_[i - 1];
    const Point& b = points_[i];
    // A boss step's follower starts from the plain steps' level, not the boss's peak.
    const Point& from = a.boss && i >= 2 ? points_[i - 2] : a;
    // With 10 before at error 0.3, this step at error 0.4 and a tolerance of 0.05, chance is 2 *
    // 0.5 = 1 and the step breaks the curve below 9.5 - 1 = 8.5.
    const double chance = 2 * std::sqrt(from.error * from.error + b.error * b.error);
    if (b.score < from.score * (1 - tolerance) - chance) {
      std::snprintf(line, sizeof line, "%d scores %.2f, below %.2f at %d by more than %.0f%%", b.step, b.score,
                    from.score, from.step, tolerance * 100);
      breaks.push_back(line);
    }
  }
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (!points_[i].boss) continue;
    for (std::size_t j : {i - 1, i + 1}) {
      if (j >= points_.size()) continue;  // i - 1 wraps round at the first point
      // Neither tolerance nor spread is allowed for here, and a tie counts as a break. A boss can
      // add two lines, one for each neighbour.
      if (points_[i].score <= points_[j].score) {
        std::snprintf(line, sizeof line, "boss %d scores %.2f, not above %.2f at %d", points_[i].step,
                      points_[i].score, points_[j].score, points_[j].step);
        breaks.push_back(line);
      }
    }
  }
  return breaks;
}

std::string DifficultyCurve::Text(const std::string& mode) const {
  std::string out;
  char line[120];
  std::snprintf(line, sizeof line, "%5s  score\n", PatternBoards::StepName(mode));
  out += line;
  for (const Point& p : points_) {
    std::snprintf(line, sizeof line, "%5d  %6.2f%s\n", p.step, p.score, p.boss ? "  boss" : "");
    out += line;
  }
  return out;
}

std::vector<unsigned char> DifficultyCurve::Plot(int width, int height) const {
  Canvas c(width, height);
  const int left = 50, right = width - 20, top = 20, bottom = height - 40;
  double most = 1;
  for (const Point& p : points_) most = std::max(most, p.score);
  // Rounds the top of the scale up to a multiple of 5, so 12.3 becomes 15. As most starts at 1,
  // the scale is at least 5 and y never divides by zero.
  most = std::ceil(most / 5) * 5;
  const int first = points_.empty() ? 0 : points_.front().step;
  // At least one step beyond the first, so x has a span to divide by even with one point or none.
  const int last = points_.empty() ? 1 : std::max(points_.back().step, first + 1);
  auto x = [&](int step) { return left + (right - left) * (step - first) / (last - first); };
  auto y = [&](double score) { return bottom - int(double(bottom - top) * score / most); };
  for (int v = 0; v <= int(most); v += 5) {
    c.Line(left, y(v), right, y(v), kGrid);
    c.Number(v, 8, y(v) - 5, kInk);
  }
  c.Line(left, top, left, bottom, kInk, 2);
  c.Line(left, bottom, right, bottom, kInk, 2);
  for (const Point& p : points_) {
    c.Line(x(p.step), bottom, x(p.step), bottom + 5, kInk);
    // Numbers go on the first step and on multiples of five; the other steps get just their tick.
    if (p.step == first || p.step % 5 == 0) c.Number(p.step, x(p.step) - 4, bottom + 10, kInk);
  }
  for (std::size_t i = 1; i < points_.size(); ++i)
    c.Line(x(points_[i - 1].step), y(points_[i - 1].score), x(points_[i].step), y(points_[i].score), kCurve, 2);
  // Drawn after the curve so that the marks lie on top of it.
  for (const Point& p : points_) c.Box(x(p.step), y(p.score), p.boss ? 4 : 2, p.boss ? kBoss : kCurve);
  return c.rgb;
}

bool DifficultyCurve::WritePng(const std::string& path, int width, int height) const {
  const std::vector<unsigned char> rgb = Plot(width, height);
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

int DifficultyCurve::Main(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  std::string png;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The option is taken out here because PatternBoards::Parse refuses options it does not know.
    if (args[i] == "--png") {
      if (i + 1 >= args.size()) {
        std::cerr << "grel-patterns curve: --png needs a value\n";
        return 2;
      }
      png = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  BoardsOptions options;
  std::string error;
  if (!PatternBoards::Parse(rest, options, error)) {
    std::cerr << "grel-patterns curve: " << error << "\n";
    return 2;
  }
  // The default name needs the mode, so it can be made only after Parse has accepted it.
  if (png.empty()) png = "curve-" + options.mode + ".png";
  PatternBoards::Report report = PatternBoards::Run(options);
  if (!report.error.empty()) {
    std::cerr << "grel-patterns curve: " << report.error << "\n";
    return 2;
  }
  DifficultyCurve curve(report);
  std::cout << curve.Text(options.mode);
  const std::vector<std::string> breaks = curve.Breaks();
  for (const std::string& b : breaks) std::cout << "  " << b << "\n";
  if (report.impassable) std::cout << report.impassable << " of " << report.boards << " boards impassable (see boards)\n";
  if (!curve.WritePng(png)) {
    std::cerr << "grel-patterns curve: cannot write " << png << "\n";
    return 2;
  }
  std::cout << (breaks.empty() ? "the curve holds" : "the curve breaks") << "; drawn in " << png << "\n";
  // Impassable boards fail the command too, so the exit code can be 1 although the line above says
  // that the curve holds.
  return breaks.empty() && report.impassable == 0 ? 0 : 1;
}

}  // namespace grel

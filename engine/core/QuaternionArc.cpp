#include "engine/core/QuaternionArc.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Bit for bit: a zero of the other sign would change the sign of a zero in the end.
bool IsNoTurn(Quaternion q) {
  return std::bit_cast<std::array<uint32_t, 4>>(q) == std::array<uint32_t, 4>{0u, 0u, 0u, 0x3f800000u};
}
}  // namespace

QuaternionArc::QuaternionArc(Quaternion from, Quaternion to) {
  from = Quaternion::Normalize(from);
  to = Quaternion::Normalize(to);
  float d = Quaternion::Dot(from, to);
  if (d < 0.f) {
    to = Negated(to);
    d = -d;
  }
  // Nearly the same rotation: the line, where the circle's sines lose their precision.
  if (d > 0.9995f) {
    *this = Line(from, to);
    return;
  }
  from_ = from;
  to_ = to;
  straight_ = false;
  theta_ = std::acos(d);
  sine_ = std::sin(theta_);
}

QuaternionArc QuaternionArc::Line(Quaternion from, Quaternion to) {
  QuaternionArc line;
  line.from_ = Quaternion::Normalize(from);
  line.to_ = Quaternion::Normalize(to);
  if (Quaternion::Dot(line.from_, line.to_) < 0.f) line.to_ = Negated(line.to_);
  return line;
}

Quaternion QuaternionArc::At(float t) const {
  const Quaternion& a = from_;
  const Quaternion& b = to_;
  if (straight_)
    return Quaternion::Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  const float wa = std::sin((1.f - t) * theta_) / sine_, wb = std::sin(t * theta_) / sine_;
  return Quaternion::Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion QuaternionArc::End(Quaternion from, Quaternion to) {
  // The first layer that moves a bone starts it from no turn at all: normalising that gives
  // it back, and its dot with the end is the end's w.
  const bool fromNone = IsNoTurn(from);
  const Quaternion a = fromNone ? from : Quaternion::Normalize(from);
  Quaternion b = Quaternion::Normalize(to);
  float d = fromNone ? b.w : Quaternion::Dot(a, b);
  if (d < 0.f) {
    b = Negated(b);
    d = -d;
  }
  // The line (cheap already) and a rotation that is no number go the whole way.
  if (!(d <= 0.9995f)) return QuaternionArc(from, to).At(1.f);
  // On the circle the end's weights are exactly 0 and 1; a's part keeps the sign its zero had.
  return Quaternion::Normalize({a.x * 0.f + b.x, a.y * 0.f + b.y, a.z * 0.f + b.z, a.w * 0.f + b.w});
}

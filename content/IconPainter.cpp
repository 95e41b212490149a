/*
 * Small pictures are painted pixel by pixel from rectangles, rings, lines and triangles, and a
 * bank keeps finished pictures by name. Each painter makes a canvas, draws on it in pixel
 * coordinates with y growing upward, and ends with Finish, which gives the texture away. Shapes
 * replace the pixels below them instead of blending, so drawing order decides what is seen and a
 * transparent colour cuts a hole. The painters do not store their results; a caller who wants them
 * kept passes a maker to the bank, which runs it under one lock shared by textures and sprites.
 */
#include "content/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/image/Texture2D.h"
#include "engine/ui/Sprite.h"

IconCanvas::IconCanvas(int width, int height)
    : texture_(std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false)) {}

int IconCanvas::width() const { return texture_->width(); }
int IconCanvas::height() const { return texture_->height(); }

void IconCanvas::Fill(Color color) { Rect(0.f, 0.f, static_cast<float>(width()), static_cast<float>(height()), color); }

// Corners may come in either order and may lie outside the canvas. Edges are rounded and the far
// one is excluded: x from 2.4 to 5.6 paints columns 2 to 5. A sliver whose edges round to the same
// number paints nothing.
void IconCanvas::Rect(float x0, float y0, float x1, float y1, Color color) {
  const int xa = std::max(0, static_cast<int>(std::round(std::min(x0, x1))));
  const int xb = std::min(width(), static_cast<int>(std::round(std::max(x0, x1))));
  const int ya = std::max(0, static_cast<int>(std::round(std::min(y0, y1))));
  const int yb = std::min(height(), static_cast<int>(std::round(std::max(y0, y1))));
  for (int y = ya; y < yb; ++y)
    for (int x = xa; x < xb; ++x) texture_->SetPixel(x, y, color);
}

// A thickness equal to the radius puts the inner limit at 0, so the ring closes into a disc.
void IconCanvas::Circle(float cx, float cy, float radius, Color color) { Ring(cx, cy, radius, radius, color); }

// Thickness is taken inward, so the radius stays the outer size whatever the thickness.
void IconCanvas::Ring(float cx, float cy, float radius, float thickness, Color color) {
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      if (d <= radius && d >= radius - thickness) texture_->SetPixel(x, y, color);
    }
}

void IconCanvas::Line(float x0, float y0, float x1, float y1, float thickness, Color color) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float lengthSquared = dx * dx + dy * dy;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // t is the nearest point of the segment to the pixel's centre, from 0 at the start to 1 at
      // the end. Clamping it gives the line round ends that reach half a thickness past its end
      // points. A line of zero length uses t = 0 and becomes a dot, with no division by zero.
      const float t =
          lengthSquared > 0.f ? std::clamp(((px - x0) * dx + (py - y0) * dy) / lengthSquared, 0.f, 1.f) : 0.f;
      if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= thickness * 0.5f) texture_->SetPixel(x, y, color);
    }
}

void IconCanvas::Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color color) {
  // The sign tells on which side of the edge the point lies.
  const auto side = [](float x0, float y0, float x1, float y1, float px, float py) {
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
  };
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d1 = side(ax, ay, bx, by, px, py), d2 = side(bx, by, cx, cy, px, py),
                  d3 = side(cx, cy, ax, ay, px, py);
      // A pixel is inside when no two sides disagree in sign, so the corners may be given
      // clockwise or anticlockwise. Zero counts as neither sign, so pixels exactly on an edge are
      // painted.
      const bool negative = d1 < 0.f || d2 < 0.f || d3<0.f, positive = d1> 0.f || d2 > 0.f || d3 > 0.f;
      if (!(negative && positive)) texture_->SetPixel(x, y, color);
    }
}

std::shared_ptr<Texture2D> IconCanvas::Finish(std::string name) {
  texture_->name = std::move(name);
  texture_->wrapMode = TextureWrapMode::Clamp;
  // Uploads the painted pixels; it has to follow the last SetPixel.
  texture_->Apply();
  std::shared_ptr<Texture2D> done = std::move(texture_);
  // A one-pixel texture takes the place of the one given away, so the canvas still has something
  // to measure and draw on, and later drawing cannot alter the finished picture.
  texture_ = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
  return done;
}

namespace {
// A gun's side view, muzzle to the right, filling the width whatever its length.
void DrawGun(IconCanvas& c, const WeaponShape& shape, int bipodLegs, Color color) {
  const float w = static_cast<float>(c.width()), margin = 4.f;
  // Pixels per unit of the gun's length, with 4 pixels kept free at each end: on a canvas 128
  // wide, a gun 1.2 long gets 100. The length must be above zero.
  const float scale = (w - 2.f * margin) / shape.length;
  const float muzzle = w - margin, butt = margin;
  // The barrel lies above the middle to leave room below for the grip, magazine and bipod.
  const float axis = static_cast<float>(c.height()) * 0.62f;
  // Only a short gun without a stock counts; a stockless one of length 0.5 is drawn as a long gun.
  // The pistol's picture uses fixed proportions and ignores the barrel, magazine and bipod.
  const bool pistol = shape.stockLength <= 0.f && shape.length < 0.4f;
  if (pistol) {
    c.Rect(butt + 0.1f * (muzzle - butt), axis - 6.f, muzzle, axis + 8.f, color);
    c.Rect(butt + 0.1f * (muzzle - butt), axis - 6.f, butt + 0.4f * (muzzle - butt), 2.f, color);
    c.Ring(butt + 0.5f * (muzzle - butt), axis - 8.f, 7.f, 2.f, color);
    return;
  }
  const float barrelStart = muzzle - shape.barrelLength * scale;
  const float stockEnd = butt + shape.stockLength * scale;
  // The body is drawn 1.8 times too high and held between 8 and 16 pixels, so thin receivers stay
  // visible. At 100 pixels per unit, a height of 0.05 gives 9, and 0.1 gives 18, cut to 16.
  const float body = std::clamp(shape.bodyHeight * scale * 1.8f, 8.f, 16.f);
  c.Rect(barrelStart, axis - 2.f, muzzle, axis + 2.f, color);
  c.Rect(stockEnd, axis - body * 0.5f, barrelStart, axis + body * 0.5f, color);
  if (shape.stockLength > 0.f) {
    // The stock is a four-sided shape made of two triangles that share the diagonal from the
    // body's top to the butt's lower corner. Moving a shared corner means changing both calls.
    c.Triangle(stockEnd, axis + body * 0.5f, stockEnd, axis - body * 0.5f, butt, axis - body * 0.9f, color);
    c.Triangle(stockEnd, axis + body * 0.5f, butt, axis - body * 0.9f, butt, axis + body * 0.3f, color);
  }
  const float grip = stockEnd + 0.04f * scale;
  c.Rect(grip, axis - body * 0.5f - 11.f, grip + 6.f, axis - body * 0.5f, color);
  if (shape.magazineLength > 0.f) {
    // The cap keeps a long magazine near the canvas; what still passes the lower edge is clipped
    // by Rect.
    const float magazine = std::min(shape.magazineLength * scale, axis - 4.f);
    const float at = stockEnd + (barrelStart - stockEnd) * 0.55f;
    // A magazine on the side points at the viewer, so it is drawn at half length, and below the
    // body unless it is also marked as on top.
    const float depth = shape.magazineOnSide ? magazine * 0.5f : magazine;
    if (shape.magazineOnTop)
      c.Rect(at - 3.f, axis + body * 0.5f, at + 3.f, axis + body * 0.5f + depth, color);
    else
      c.Rect(at - 3.f, axis - body * 0.5f - depth, at + 3.f, axis - body * 0.5f, color);
  }
  for (int leg = 0; leg < bipodLegs; ++leg) {
    // The legs start at the same point and their feet stand 3 pixels apart: 4, 7, 10 pixels behind
    // the barrel's start.
    const float foot = barrelStart - 4.f - 3.f * static_cast<float>(leg);
    c.Line(barrelStart, axis, foot, 3.f, 1.5f, color);
  }
}

void DrawTube(IconCanvas& c, const GadgetKind& gadget, Color color) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float axis = h * 0.55f;
  if (!gadget.launcher) {
    c.Rect(w * 0.3f, h * 0.15f, w * 0.7f, h * 0.85f, color);
    // Painting with zero alpha replaces the pouch's colour, so these marks are holes and must come
    // after the body.
    const Color mark{0.f, 0.f, 0.f, 0.f};
    if (gadget.model == GadgetModel::BandagePouch) {
      c.Rect(w * 0.46f, h * 0.3f, w * 0.54f, h * 0.7f, mark);
      c.Rect(w * 0.42f, h * 0.44f, w * 0.58f, h * 0.56f, mark);
    } else {
      for (int i = 0; i < 3; ++i) c.Rect(w * (0.38f + 0.09f * i), h * 0.3f, w * (0.42f + 0.09f * i), h * 0.65f, mark);
    }
    return;
  }
  // The thinner tube gets a round head of radius 10, centred 14 from the edge, so it ends at the
  // same 4-pixel margin as the tube.
  const float radius = gadget.model == GadgetModel::Panzerfaust ? 4.f : 6.f;
  c.Rect(4.f, axis - radius, w - 4.f, axis + radius, color);
  if (gadget.model == GadgetModel::Panzerfaust) c.Circle(w - 14.f, axis, 10.f, color);
  c.Rect(w * 0.45f, axis - radius - 10.f, w * 0.45f + 5.f, axis - radius, color);
  c.Rect(w * 0.6f, axis - radius - 8.f, w * 0.6f + 4.f, axis - radius, color);
}

// Measures are fractions of the width and serve both axes, so the canvas has to be square.
void DrawGrenade(IconCanvas& c, const GrenadeKind& grenade, Color color) {
  const float s = static_cast<float>(c.width());
  if (grenade.stick) {
    c.Line(s * 0.2f, s * 0.2f, s * 0.62f, s * 0.62f, s * 0.12f, color);
    // The head continues the handle's diagonal with a thicker line; the round ends overlap and
    // leave no gap.
    c.Line(s * 0.62f, s * 0.62f, s * 0.8f, s * 0.8f, s * 0.28f, color);
  } else {
    c.Circle(s * 0.5f, s * 0.42f, s * 0.3f, color);
    // The neck starts at 0.68, below the body's top at 0.72, so the two join.
    c.Rect(s * 0.42f, s * 0.68f, s * 0.58f, s * 0.82f, color);
    c.Line(s * 0.58f, s * 0.8f, s * 0.8f, s * 0.55f, s * 0.06f, color);
  }
}

// Coordinates are fractions of the icon's size, so one recipe draws at different sizes; the canvas
// must be that size on both sides. A shape not listed in the switch paints nothing.
void DrawShape(IconCanvas& c, const IconRecipe& icon) {
  const float s = static_cast<float>(icon.size), m = s * 0.5f;
  const Color k = icon.color;
  const Color hole{0.f, 0.f, 0.f, 0.f};
  switch (icon.shape) {
    case IconShape::GrenadeKill:
      c.Circle(m, s * 0.42f, s * 0.3f, k);
      c.Rect(s * 0.42f, s * 0.68f, s * 0.58f, s * 0.82f, k);
      break;
    case IconShape::ShellKill:
    case IconShape::CannonAmmo:
      c.Rect(s * 0.38f, s * 0.12f, s * 0.62f, s * 0.62f, k);
      c.Triangle(s * 0.38f, s * 0.62f, s * 0.62f, s * 0.62f, m, s * 0.9f, k);
      break;
    case IconShape::EnterVehicle:
      c.Rect(s * 0.1f, s * 0.2f, s * 0.9f, s * 0.42f, k);
      c.Rect(s * 0.3f, s * 0.42f, s * 0.65f, s * 0.6f, k);
      c.Line(s * 0.6f, s * 0.52f, s * 0.95f, s * 0.56f, s * 0.06f, k);
      break;
    case IconShape::MachineGunAmmo:
      for (int i = 0; i < 3; ++i) {
        // The rounds stand at 0.25, 0.5 and 0.75 and are 0.14 wide, which leaves gaps of 0.11.
        const float x = s * (0.25f + 0.25f * static_cast<float>(i));
        c.Rect(x - s * 0.07f, s * 0.15f, x + s * 0.07f, s * 0.6f, k);
        c.Triangle(x - s * 0.07f, s * 0.6f, x + s * 0.07f, s * 0.6f, x, s * 0.8f, k);
      }
      break;
    case IconShape::NoGadget:
      c.Ring(m, m, s * 0.4f, s * 0.08f, k);
      c.Line(s * 0.25f, s * 0.25f, s * 0.75f, s * 0.75f, s * 0.08f, k);
      break;
    case IconShape::NoWeapon:
      c.Rect(s * 0.25f, s * 0.45f, s * 0.75f, s * 0.55f, k);
      break;
    case IconShape::IronSights:
    case IconShape::SightPatridge:
      c.Rect(s * 0.15f, s * 0.2f, s * 0.4f, s * 0.6f, k);
      c.Rect(s * 0.6f, s * 0.2f, s * 0.85f, s * 0.6f, k);
      c.Rect(s * 0.46f, s * 0.2f, s * 0.54f, s * 0.5f, k);
      break;
    case IconShape::TelescopicSight:
      c.Rect(s * 0.1f, s * 0.4f, s * 0.9f, s * 0.6f, k);
      c.Rect(s * 0.05f, s * 0.35f, s * 0.25f, s * 0.65f, k);
      c.Rect(s * 0.75f, s * 0.35f, s * 0.95f, s * 0.65f, k);
      break;
    case IconShape::SightPitchfork:
      c.Rect(s * 0.2f, s * 0.2f, s * 0.8f, s * 0.3f, k);
      // The outer prongs start at 0.2 and end at 0.8, flush with the ends of the bar below them.
      for (const float x : {0.2f, 0.46f, 0.72f}) c.Rect(s * x, s * 0.3f, s * (x + 0.08f), s * 0.7f, k);
      break;
    case IconShape::SightTriangle:
      c.Triangle(s * 0.3f, s * 0.2f, s * 0.7f, s * 0.2f, m, s * 0.7f, k);
      break;
    case IconShape::SightScope:
      c.Ring(m, m, s * 0.42f, s * 0.05f, k);
      // Hair lines are 2 pixels wide at whatever size, unlike the parts given as fractions: with
      // size 64 this one fills rows 31 and 32.
      c.Rect(s * 0.1f, m - 1.f, s * 0.9f, m + 1.f, k);
      c.Rect(m - 1.f, s * 0.1f, m + 1.f, s * 0.9f, k);
      break;
    case IconShape::Magnification:
      c.Ring(s * 0.42f, s * 0.58f, s * 0.28f, s * 0.08f, k);
      // The handle starts about 0.25 from the lens's centre, inside the ring's band of 0.20 to
      // 0.28, so it touches the lens without crossing the glass.
      c.Line(s * 0.6f, s * 0.4f, s * 0.88f, s * 0.12f, s * 0.1f, k);
      break;
    case IconShape::RoleAssault:
      c.Line(s * 0.15f, s * 0.2f, s * 0.85f, s * 0.8f, s * 0.08f, k);
      c.Line(s * 0.15f, s * 0.8f, s * 0.85f, s * 0.2f, s * 0.08f, k);
      break;
    case IconShape::RoleMedic:
      c.Rect(s * 0.4f, s * 0.15f, s * 0.6f, s * 0.85f, k);
      c.Rect(s * 0.15f, s * 0.4f, s * 0.85f, s * 0.6f, k);
      break;
    case IconShape::RoleSupport:
      c.Rect(s * 0.15f, s * 0.2f, s * 0.85f, s * 0.65f, k);
      c.Rect(s * 0.35f, s * 0.65f, s * 0.65f, s * 0.78f, k);
      // The slot must be cut after the box is drawn, or the box would cover it.
      c.Rect(s * 0.2f, s * 0.4f, s * 0.8f, s * 0.45f, hole);
      break;
    case IconShape::RoleScout:
      c.Ring(m, m, s * 0.38f, s * 0.07f, k);
      c.Circle(m, m, s * 0.08f, k);
      break;
    case IconShape::RoleTanker:
      c.Rect(s * 0.1f, s * 0.25f, s * 0.9f, s * 0.45f, k);
      c.Rect(s * 0.3f, s * 0.45f, s * 0.65f, s * 0.62f, k);
      c.Line(s * 0.6f, s * 0.54f, s * 0.92f, s * 0.58f, s * 0.06f, k);
      break;
    case IconShape::CrosshairBlocked:
      c.Line(s * 0.3f, s * 0.3f, s * 0.7f, s * 0.7f, 3.f, k);
      c.Line(s * 0.3f, s * 0.7f, s * 0.7f, s * 0.3f, 3.f, k);
      break;
    case IconShape::CrosshairDefault:
      c.Rect(m - 1.f, s * 0.1f, m + 1.f, s * 0.38f, k);
      c.Rect(m - 1.f, s * 0.62f, m + 1.f, s * 0.9f, k);
      c.Rect(s * 0.1f, m - 1.f, s * 0.38f, m + 1.f, k);
      c.Rect(s * 0.62f, m - 1.f, s * 0.9f, m + 1.f, k);
      break;
    case IconShape::CrosshairCannon:
      c.Ring(m, m, s * 0.3f, 2.f, k);
      c.Rect(m - 1.f, s * 0.05f, m + 1.f, s * 0.3f, k);
      c.Circle(m, m, 2.f, k);
      break;
    case IconShape::CrosshairLauncher:
      c.Rect(m - 1.f, s * 0.2f, m + 1.f, s * 0.8f, k);
      for (const float y : {0.35f, 0.5f, 0.65f}) c.Rect(s * 0.4f, s * y - 1.f, s * 0.6f, s * y + 1.f, k);
      break;
    case IconShape::IndicatorArrow:
      c.Triangle(s * 0.3f, s * 0.55f, s * 0.7f, s * 0.55f, m, s * 0.95f, k);
      break;
    case IconShape::IndicatorRing:
      c.Ring(m, m, s * 0.45f, s * 0.08f, k);
      break;
  }
}

// Guards both maps below, and is held while a picture is being made.
std::mutex bankMutex;
// A static inside a function is built on first use, so the bank also works when called while other
// globals are still being set up.
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Textures() {
  static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  return textures;
}
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Sprites() {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  return sprites;
}
// The caller must already hold bankMutex. The maker runs only while the entry is empty; if it
// returns null, the entry stays empty and the next request tries again.
std::shared_ptr<Texture2D> TextureLocked(const std::string& name, const IconBank::Maker& make) {
  auto& texture = Textures()[name];
  if (!texture) texture = make();
  return texture;
}
}  // namespace

// The name given to Finish only labels the texture; the bank's key is chosen separately by whoever
// calls the bank.
std::shared_ptr<Texture2D> IconPainter::Draw(const IconRecipe& icon) {
  IconCanvas canvas(icon.size, icon.size);
  DrawShape(canvas, icon);
  return canvas.Finish(std::string(icon.name));
}

std::shared_ptr<Texture2D> IconPainter::Weapon(const WeaponKind& weapon) {
  IconCanvas canvas(IconTable::ARM_ICON_WIDTH, IconTable::ARM_ICON_HEIGHT);
  DrawGun(canvas, weapon.shape, weapon.bipodLegs, IconTable::ARM_ICON_COLOR);
  return canvas.Finish("Icon_" + EnumName(weapon.model));
}

std::shared_ptr<Texture2D> IconPainter::Gadget(const GadgetKind& gadget) {
  IconCanvas canvas(IconTable::ARM_ICON_WIDTH, IconTable::ARM_ICON_HEIGHT);
  DrawTube(canvas, gadget, IconTable::ARM_ICON_COLOR);
  return canvas.Finish("Icon_" + EnumName(gadget.model));
}

std::shared_ptr<Texture2D> IconPainter::Grenade(const GrenadeKind& grenade) {
  IconCanvas canvas(IconTable::GRENADE_ICON_SIZE, IconTable::GRENADE_ICON_SIZE);
  DrawGrenade(canvas, grenade, IconTable::ARM_ICON_COLOR);
  return canvas.Finish("Icon_" + EnumName(grenade.model));
}

std::shared_ptr<Texture2D> IconPainter::Flag(const NationKind& nation, bool flat) {
  IconCanvas canvas(IconTable::FLAG_WIDTH, IconTable::FLAG_HEIGHT);
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  canvas.Fill(nation.flagField);
  if (nation.flagSaltire) {
    // Both wide border strokes come before both narrow ones; otherwise the second border would cut
    // through the first diagonal where they meet.
    canvas.Line(0.f, 0.f, w, h, h * 0.2f, nation.flagBorder);
    canvas.Line(0.f, h, w, 0.f, h * 0.2f, nation.flagBorder);
    canvas.Line(0.f, 0.f, w, h, h * 0.07f, nation.flagCross);
    canvas.Line(0.f, h, w, 0.f, h * 0.07f, nation.flagCross);
  }
  // With a height of 100, the upright cross is 20 wide inside a border of 34. It is drawn last and
  // covers the middle of the diagonals.
  const float cx = w * 0.5f, cy = h * 0.5f, arm = h * 0.1f, border = h * 0.07f;
  canvas.Rect(cx - arm - border, 0.f, cx + arm + border, h, nation.flagBorder);
  canvas.Rect(0.f, cy - arm - border, w, cy + arm + border, nation.flagBorder);
  canvas.Rect(cx - arm, 0.f, cx + arm, h, nation.flagCross);
  canvas.Rect(0.f, cy - arm, w, cy + arm, nation.flagCross);
  std::shared_ptr<Texture2D> flag = canvas.Finish((flat ? "FlagVector_" : "Flag_") + EnumName(nation.nation));
  if (!flat) {
    // Folds of the cloth: a soft light and shade running across it.
    for (int y = 0; y < flag->height(); ++y)
      for (int x = 0; x < flag->width(); ++x) {
        // The factor runs from 0.7 to 1, so the folds only darken the colours. One fold is about
        // 31 pixels wide, and the small share of y makes it lean.
        const float light = 0.85f + 0.15f * std::sin(static_cast<float>(x) * 0.2f + static_cast<float>(y) * 0.05f);
        Color c = flag->GetPixel(x, y);
        flag->SetPixel(x, y, {c.r * light, c.g * light, c.b * light, c.a});
      }
    // The shading changes pixels after Finish has uploaded them, so they have to be uploaded
    // again.
    flag->Apply();
  }
  return flag;
}

// The maker is called with the lock held and must not call the bank, since the mutex cannot be
// locked twice by one thread.
std::shared_ptr<Texture2D> IconBank::Texture(const std::string& name, const Maker& make) {
  std::lock_guard lock(bankMutex);
  return TextureLocked(name, make);
}

std::shared_ptr<Sprite> IconBank::SpriteOf(const std::string& name, const Maker& make) {
  std::lock_guard lock(bankMutex);
  auto& sprite = Sprites()[name];
  if (!sprite) {
    // Goes past Texture, which would lock again. A texture already stored under this name is
    // reused without running the maker, so both requests share one texture.
    std::shared_ptr<Texture2D> texture = TextureLocked(name, make);
    // The sprite covers the whole texture, whose size is read here, so the maker must not return
    // null.
    sprite = Sprite::Create(texture,
                            {0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
  }
  return sprite;
}

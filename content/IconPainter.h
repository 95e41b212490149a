#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/GadgetTable.h"
#include "content/GrenadeTable.h"
#include "content/IconTable.h"
#include "content/NationTable.h"
#include "content/WeaponTable.h"
#include "engine/core/Color.h"

class Sprite;
class Texture2D;

// A transparent RGBA picture to draw flat shapes on, in pixels from the bottom left.
class IconCanvas {
 public:
  IconCanvas(int width, int height);
  IconCanvas(const IconCanvas&) = delete;
  IconCanvas& operator=(const IconCanvas&) = delete;

  int width() const;
  int height() const;
  void Fill(Color color);
  void Rect(float x0, float y0, float x1, float y1, Color color);
  void Circle(float cx, float cy, float radius, Color color);
  void Ring(float cx, float cy, float radius, float thickness, Color color);
  void Line(float x0, float y0, float x1, float y1, float thickness, Color color);
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color color);
  // The picture, named and applied; the canvas is empty afterwards.
  std::shared_ptr<Texture2D> Finish(std::string name);

 private:
  std::shared_ptr<Texture2D> texture_;
};

// Draws our flat icons: each arm's side view from its table, the pictograms of the icon
// table and the nations' flags.
struct IconPainter {
  static std::shared_ptr<Texture2D> Draw(const IconRecipe& icon);
  static std::shared_ptr<Texture2D> Weapon(const WeaponKind& weapon);
  static std::shared_ptr<Texture2D> Gadget(const GadgetKind& gadget);
  static std::shared_ptr<Texture2D> Grenade(const GrenadeKind& grenade);
  // The picture has a little shading over its cloth; the flat icon has none.
  static std::shared_ptr<Texture2D> Flag(const NationKind& nation, bool flat);
};

// Every icon made once per process and shared, read-only, by every peer: asked again by
// name, the first one made is returned.
struct IconBank {
  using Maker = std::function<std::shared_ptr<Texture2D>()>;
  static std::shared_ptr<Texture2D> Texture(const std::string& name, const Maker& make);
  // A sprite over the whole of the named texture.
  static std::shared_ptr<Sprite> SpriteOf(const std::string& name, const Maker& make);
};

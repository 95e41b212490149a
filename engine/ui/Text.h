#pragma once
#include <string>

#include "engine/ui/Graphic.h"

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A label. The text is kept exactly as set, rich-text tags included ("<color=orange>",
// "<size=14>", "<b>", "<i>"); the renderer reads its runs through RichText::Parse when
// supportRichText is on, and draws the tags as written when it is off.
class Text : public Graphic {
 public:
  Text() { color = Color(50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f); }

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.f;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Best fit: the renderer picks the largest size from min to max that fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

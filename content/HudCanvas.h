#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Vector2.h"

class GameManager;
class Object;
class Sprite;
class Text;
class Transform;

// The player's HUD over the match: the screen canvas with the feeds, the score banner and
// board, the minimap, health and ammunition, the hit marks and vignette, the chat field and
// the touch controls, every element named as the HUD finds it.
void BuildHudCanvas(GameManager& match);

// The templates the HUD copies: the feed lines, the score feed's line, the score board's row
// and the minimap's markers.
namespace HudTemplates {
inline constexpr std::string_view KILL_FEED_LINE = "HUD_KillFeedLine";
inline constexpr std::string_view CHAT_FEED_LINE = "HUD_ChatFeedLine";
inline constexpr std::string_view SCORE_FEED_LINE = "HUD_ScoreFeedLine";
inline constexpr std::string_view SCORE_BOARD_ROW = "HUD_ScoreBoardRow";
inline constexpr std::string_view MINIMAP_MARKER = "HUD_MinimapMarker";
inline constexpr std::string_view MINIMAP_FLAG_MARKER = "HUD_MinimapFlagMarker";
void Register();
// A label of the HUD's look, not catching the pointer.
Text* Label(Transform& parent, std::string_view name, float x, float y, float width, float height, int fontSize);
Text* Label(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, int fontSize);
// The pictures drawn for the HUD.
std::shared_ptr<Sprite> Vignette();
std::shared_ptr<Sprite> HitIndicator();
std::shared_ptr<Sprite> HitCrosshair();
std::shared_ptr<Sprite> Arrow();
std::shared_ptr<Sprite> ViewCone();
std::shared_ptr<Sprite> Disc();
}  // namespace HudTemplates

// The name label over a player's soldier: a world-space canvas that the HUD turns and fades.
void AddNameLabel(Object& player);

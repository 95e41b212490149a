#pragma once

class GameManager;
class MapManager;

// The match's screen: the layer of flag and team base markers (in screen pixels), and the
// parts the match loop writes: the score banner's clock, the out-of-area warning, the result
// panel and the vote kick panel.
void BuildMatchCanvas(GameManager& match, MapManager& map);

#pragma once

class GameManager;
class MapManager;

// The match's screen: the layer of flag, team base and spawn markers (in screen pixels), the
// black fade, the parts the match loop writes (the score banner's clock, the out-of-area
// warning, the result panel and the vote kick panel) and the deploy bar.
void BuildMatchCanvas(GameManager& match, MapManager& map);

#pragma once

// The networked player object "Player": the template every connection's player is made from.
void RegisterPlayerTemplate();

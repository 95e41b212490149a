#pragma once

// The networked bot "NPC-Trooper" that the host's bot manager spawns.
void RegisterNpcTemplate();

#pragma once

#include <vector>

class CSpellDef;
class CUnit;

// The spell book's way to let the player pick who casts a strategic spell:
// while the caster selection popup exists and is hidden, queues popup kind
// 60 with the spell and the candidates; nothing otherwise (an opening
// while it shows is ignored).
//
// Threads: game thread.
void OpenCasterSelection(CSpellDef* spell, const std::vector<CUnit*>& casters);

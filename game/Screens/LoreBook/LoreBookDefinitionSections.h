#pragma once

class CCustomListBox;
class CFactionConfig;
class CSpellbookDef;
class CSpellDef;
class CTechData;

// The sections of the technology, spell-book, spell and faction pages of
// the lore book. Each does nothing for a null subject or first list. Keys
// of "LoreBookWnd" unless another table is named.
//
// Threads: game thread.

// "Prereq" (only when the technology has prerequisite entries; its rows
// need the local player's technology manager), each linked.
void AddPrereqSection(const CTechData* tech, CCustomListBox* list);
// "Unlocks": what the local player's unlock collectors find, linked; no
// section without entries or without a local player.
void AddUnlocksSection(const CTechData* tech, CCustomListBox* list);
// "LeadsTo": the local player's technologies whose prerequisites name it.
void AddLeadsToSection(const CTechData* tech, CCustomListBox* list);
// "SpellList": an index row per spell the repository knows, split over the
// left and right lists, running on to the overflow list.
void AddSpellListSection(const CSpellbookDef* book, CCustomListBox* left, CCustomListBox* right,
                         CCustomListBox* overflow);
// "Details": radius, cast time, range, cooldown, resistance, costs on cast
// then upkeep, shards and the spell type (labels of "SpellBookWnd").
void AddSpellDetailsSection(const CSpellDef* spell, CCustomListBox* list);
// "Strengths" then "Weaknesses" (options of negative cost), each only with
// rows.
void AddFactionStrengthsSection(const CFactionConfig* faction, CCustomListBox* list);

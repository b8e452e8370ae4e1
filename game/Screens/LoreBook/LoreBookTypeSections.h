#pragma once

class CCustomListBox;
class CGameItemType;
class CImprovementType;

// The sections of an improvement type's and an item type's lore book page:
// where and how often the improvement may be built, what it costs, needs,
// produces and grants; an item's stat bonuses, production cost and shop
// value. Each adds its rows to the list (none lays the list out again) and
// does nothing for a null type or list. Texts from "LoreBookWnd".
//
// Threads: game thread.

// "Allowed": per town, faction and game; counts without a limit
// (0xFFFFFFFF) leave their row out, all three the whole section.
void AddAllowedSection(const CImprovementType* type, CCustomListBox* list);
// "Requires": construction costs, labour, city level, supported resources
// (by internal name, then by "Type"), the technology (with a world and a
// local player) and the required improvements; pictures of improvements
// for the building style (may be null).
void AddRequiresSection(const CImprovementType* type, const char* buildingStyle, CCustomListBox* list);
// "Produces" (resources) and "Bonuses" (multipliers, storage, player
// abilities), each header once and only with a row under it.
void AddProducesSection(const CImprovementType* type, CCustomListBox* list);
// "Bonuses" (stat modifiers), "ProductionCost" and "ShopValue", every
// header shown even without rows.
void AddItemBonusesSection(const CGameItemType* type, CCustomListBox* list);

#pragma once

#include "game/Objects/UnitStatEffect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCustomListBox;
class CCustomListGrid;
class CInfoCardEntryWnd;
class CInfoCardWnd;

// What the stat breakdown cards share: the record of one stat's sources,
// the texts of one source, the label-and-value line and the cards' common
// last step.
//
// Threads: main thread.

// One source of a stat as the stat calculation records it.
using SStatBreakdownEntry = SUnitStatEffect;

// One stat's sources in the calculation's order, its total, and whether
// the calculation found no flat value for it (the flag starts set; the
// calculation clears it when the flat total is not 0).
struct StatBreakdownList
{
    std::vector<SStatBreakdownEntry> entries;
    float total = 0.0f;
    int32_t noFlatValue = 1;
};

// Stat types by internal name, in byte-wise name order: the tables and the
// attack lines walk the types in this order.
using StatBreakdownMap = std::map<std::string, StatBreakdownList>;

// Value 0 and multiplier 1: a source that changes nothing.
bool IsNeutralStatBreakdownEntry(const SStatBreakdownEntry& entry);
// The first entry of that exact name (case counts), or entries.size().
size_t FindStatBreakdownEntry(const StatBreakdownList& list, const std::string& name);

// valueText: "+2.5", "3" read "+3", "-1", or "x 1.5" for a factor (at most
// one decimal). nameText: the source's name, "(25%)" after it for a
// percentage, then "(+0.5 per level)" or "(-1 per level)".
void FormatStatBreakdownEntry(const SStatBreakdownEntry& entry, std::string& nameText, std::string& valueText);
// The value text as above; the name is the attack type's display name with
// the percentage, without the per-level part.
void FormatAttackTypeBreakdownEntry(const char* attackTypeName, const SStatBreakdownEntry& entry, std::string& nameText,
                                    std::string& valueText);

// One grid row: a 30-pixel indent, the label, a gap that stretches, the
// value, a 30-pixel margin. Nothing when the window has no grid rows left.
void AddInfoCardLabelValueLine(const char* label, const char* value, CInfoCardWnd& window, CCustomListGrid& listGrid);

// Every breakdown card's last step: the rows one width, at least 200.
void FinishStatBreakdownCard(CCustomListBox& listGrid);
// A row appended to the grid; nothing for null.
void AppendStatBreakdownRow(CCustomListBox& listGrid, CInfoCardEntryWnd* row);
// The stat type's icon as a picture the card may show ("" when refused).
std::string StatBreakdownPicture(const std::string& icon);

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCoreRefCount;
class CCustomListBox;
class CCustomListBoxEntry;
class CSpellBookCategoryEntry;
class CSpellBookEffectEntryTemplate;

// What the section builders of the lore book's subject pages share: the
// rows they make, the number formats, and the placement of a section's rows
// over the page's lists.
//
// How a section reaches the book: the page hands each builder the book's
// lists (left grid first; the right grid and the overflow grid where the
// section may run on). A builder that cannot overflow adds its rows to the
// first list itself (CCustomListBox::AddEntry). A builder that may overflow
// makes its rows without adding them (a value row made with its target list
// as parent, or MakeLoreBookDetailRow), collects them in a vector, header
// first, and hands the vector to PlaceSectionRows (the section goes whole to
// the list or the overflow list), PlaceSectionRowsMovingPage (the section
// never splits from what stands above it) or SplitSectionRows (the rows that
// fit stay, the rest runs on). The routines take the rows over: whatever
// fits nowhere is deleted. The page lays its lists out after its last
// section.
//
// Threads: game thread.

// Titles of this many characters or more take the long value row.
constexpr size_t LORE_BOOK_LONG_TITLE_LENGTH = 20;

// p × 100 with "+%.0f%%" when p is above 0, else "%.0f%%" (a multiplier of
// 1.25 held as 0.25 prints "+25%").
void FormatPercent(std::string& text, float value);
// One decimal, no sign: "%.0f" when the fraction is below 0.01 in magnitude.
std::string FormatLoreBookNumber(float value);

// A value row of the long or the normal class by the title's length, made
// with the list as parent but not added to it; any text may be null. Null
// when the row cannot be made.
CSpellBookEffectEntryTemplate* MakeLoreBookValueRow(CCustomListBox* list, const char* picture, const char* title,
                                                    const char* value, const char* toolTip);
// A section header, made with the list as parent but not added; titles
// longer than 10 characters take the long layout whatever longTitle says.
CSpellBookCategoryEntry* MakeLoreBookHeaderRow(CCustomListBox* list, const char* title, bool longTitle);
// A value row without a list: the amount with one decimal, long for a
// title of 20 characters or more, linked (kind 6) to the object when given
// (a game object or a definition; the row takes a reference).
CSpellBookEffectEntryTemplate* MakeLoreBookDetailRow(const char* title, const char* picture, float amount,
                                                     CCoreRefCount* object);

// The height the rows take laid out in lines of the list's width (null
// entries skipped; a row wider than the list counts twice).
int32_t CalcSectionRowsHeight(const std::vector<CCustomListBoxEntry*>& rows, int32_t listWidth);
// The list's height less what its rows already take; 0 for no list.
int32_t GetSectionRoomLeft(CCustomListBox* list);

// The placement routines take over every row of the vector (the vector
// stays the caller's, its pointers no longer to be used); null entries are
// skipped.
// The whole section to the list when it fits, else to the overflow list;
// once the overflow list holds a row every later section goes there.
void PlaceSectionRows(const std::vector<CCustomListBoxEntry*>& rows, CCustomListBox* list, CCustomListBox* overflow);
// As PlaceSectionRows, but a section that does not fit moves the list's
// rows to the (empty) overflow list first, so the page runs on there whole.
void PlaceSectionRowsMovingPage(const std::vector<CCustomListBoxEntry*>& rows, CCustomListBox* list,
                                CCustomListBox* overflow);
// The leading rows that fit stay in the list; the rest goes to the overflow
// list, or with a third list is placed as PlaceSectionRowsMovingPage
// (rest, overflow, third).
void SplitSectionRows(const std::vector<CCustomListBoxEntry*>& rows, CCustomListBox* list, CCustomListBox* overflow,
                      CCustomListBox* third);

#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

class CCustomListBox;

// An empty row that only takes room: a list of side-by-side rows puts one
// first so that the others end flush with its far edge. The caller sizes it
// (SetSize).
//
// Threads: main thread.
class CInfoCardSpacerEntryWnd : public CCustomListBoxEntry
{
public:
    explicit CInfoCardSpacerEntryWnd(CCustomListBox* list);
};

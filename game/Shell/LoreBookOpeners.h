#pragma once

#include <cstdint>

class CBasicGameObject;
class CDataDefObject;

// The shell's operations on the lore-book popup (popup kind 53). Each
// opener builds a request, queues it (at the end, or with next right after
// the popup on screen) and drops its own reference; nothing without the
// popup manager or a subject.
//
// Threads: the openers from any thread (the queue takes requests on the
// game thread); closing and refreshing on the game thread.

// The page of a map object (a hoard, a goodie hut, a unit, ...).
void OpenLoreBookForObject(CBasicGameObject* object);
// What the world map view shows for a map object: a city's hub opens its
// city's page, anything else the object's own page.
void OpenLoreBookForMapObject(CBasicGameObject* object);
// The page of a definition.
void OpenLoreBookForDef(CDataDefObject* definition, int32_t next);
// A chapter of the book's index (0 the chapter index itself).
void OpenLoreBookChapter(int32_t chapter, int32_t next);
// The popup hidden when it exists.
void CloseLoreBookPopup();
// The page on display rebuilt when the popup exists and is shown (after a
// rename of what it shows).
void RefreshLoreBookPopup();

#pragma once

#include <cstdint>
#include <string>

class CMessageBoxData;
class CMessageData;
class classEditFieldWin;

// What the message box and the three-button box show alike: the sound cue
// on receiving a record, the checkbox, and the picture place, which holds a
// medallion object, an item's or item type's icon on its tinted background,
// or a picture file, in that order of preference. The two windows name the
// controls by their own indexes.
//
// Threads: main thread.
struct SMessageBoxControls
{
    uint32_t picture;
    uint32_t medallion;
    uint32_t help;
    uint32_t checkbox;
    uint32_t checkboxTitle;
};

// The record's sound cue played at once (a plain record has none).
void PlayMessageBoxSoundCue(const CMessageBoxData* box);

// A record's tile other than (-1, -1) centres the world map on it.
void CentreMapOnMessageBoxTile(const CMessageData* data);

// The checkbox's look set to the state (its hover image off).
void SetMessageBoxCheckboxLook(classEditFieldWin& window, const SMessageBoxControls& controls, int32_t state);

// The checkbox and its label shown with the title, or both hidden for an
// empty title (and a plain record). The state to report: the record's.
int32_t ShowMessageBoxCheckbox(classEditFieldWin& window, const SMessageBoxControls& controls,
                               const CMessageBoxData* box);

// The picture place of a record; box is the record as a CMessageBoxData,
// null for a plain one (a file picture only). An item's or item type's
// picture carries the item's card, and so does the help button, shown with
// it; otherwise the help button stays hidden.
void ShowMessageBoxPicture(classEditFieldWin& window, const SMessageBoxControls& controls, const CMessageData* data,
                           const CMessageBoxData* box);

// The folder of the items' icons and their backgrounds.
std::string GetMessageBoxItemIconPath(const std::string& file);

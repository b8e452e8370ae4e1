#pragma once

// Offers the layout designer the control tags the layout loader knows: the
// designer's tag list file "CustomTags.ini" in its installation folder is
// written once per tag-list version (7). The folder comes from the machine
// registry value "Path"; it is used only when it is an existing absolute
// folder, and by default none is set, so nothing is written. The user
// value "CustomTag" is set to 1 when missing. Every failure ends the
// registration without a word; the game goes on.
//
// Main thread, at the start of GameInitialize.
void RegisterDesignerTags();

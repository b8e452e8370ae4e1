#pragma once

class MWin;

// The shell's small services over the root window and the view
// preferences that need no screen of their own.
//
// Threads: the game thread.

// Hides every shown child of the shell's root window except keep (null
// keeps none). Nothing without a shell or root window.
void HideOtherRootWindows(MWin* keep);

// The zoom fraction at and below which the world map shows its cloth map:
// 1.0 in basic mode or with "ClothMapOnly" on; else [Display]
// "TacticalMapZoom" x 0.01, where 255 means 0.5, held to 0..1. The
// defaults are the options screen's (OptionDefaults.h): 86 here.
float GetTacticalMapZoom();
// The same of [Display] "EditorMapZoom" (default 70, as its slider on the
// options screen starts).
float GetEditorMapZoom();
// [Hidden] "MapEditorCampaignMapsOverrideCoreData" (default 0), read past
// the store's cache; 0 without preferences.
int IsMapEditorCampaignOverride();

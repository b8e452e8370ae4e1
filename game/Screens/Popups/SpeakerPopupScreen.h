#pragma once

class COrvaneFullscreenBackgroundWnd;

// How the popups in which another player speaks to the local one (the
// conversation and the trade proposal) take the screen: over the map, with
// the main screen hidden behind them, and never while the turns play
// themselves. Main thread.

// The popup's base Show with the main screen hidden behind it; while the
// turns play themselves the popup is closed at once instead (its own
// Hide(true), so it answers as a close does).
void ShowSpeakerPopup(COrvaneFullscreenBackgroundWnd& popup);
// The popup's base Hide; in a running game the main screen shows again
// (before) and the map music plays again (after).
void HideSpeakerPopup(COrvaneFullscreenBackgroundWnd& popup, bool notifyParent);

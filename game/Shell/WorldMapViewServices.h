#pragma once

class CScene;
class CSceneNode;

// What the rest of the game asks of the world map view without holding it:
// whether the cloth map is what the player sees, the view's scene, its
// terrain lights and its screen fade. Each does nothing (or answers the
// plain value) while there is no view.
//
// Threads: game thread.

// False while the tactical battle screen shows; else true with the
// "ClothMapOnly" option on or while the view shows its cloth map.
bool IsClothMapActive();
// Unless "FastMapTransition" is on: a shown view ends its screen cross
// fade (alpha 1, fade off).
void ResetWorldMapScreenFade();
// Unless "FastMapTransition" is on: a shown view keeps its screen cross
// fade aside and draws without it (true when it did), then takes the kept
// fade back. A picture of a card drawn meanwhile shows no half-faded map.
bool KeepWorldViewTransition();
void RestoreWorldViewTransition();
// The view's scene root while the view exists and is initialised; borrowed,
// or null.
CSceneNode* GetWorldMapScene();
// The view's scene itself, the one the world map's objects, tiles and
// spells start their effects in, so that the view's draw of its effects
// shows them; borrowed, or null under the same conditions.
CScene* GetWorldMapEffectScene();
// The game constants' terrain lights to every terrain graphic of the view.
void RefreshWorldTerrainLighting();
// A shown view's screen cross fade of the duration (seconds, at most
// maxStep a frame), unless "FastMapTransition" is on while the frame rate
// is at least 20. It fades from a capture of the map without the HUD,
// taken now, unless a full-screen popup is open (then without a picture).
void StartWorldMapTransitionFade(float duration, float maxStep);

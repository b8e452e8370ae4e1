#pragma once

class CGameSceneSink;
class IScene;

// The one game scene sink of the world map: made over the scene the world
// map view draws when that scene exists, installed as the process's scene
// sink (engine/ISceneSink.h), and uninstalled and destroyed before the
// scene goes. From then on the game's objects put their nodes into that
// scene, their selection rings among them (the objects' ring factory,
// game/Objects/SelectionCursorNode.h); before and after, the default sink
// makes none, and no ring is built.
//
// Threads: the game thread, while no other thread asks the sink for nodes.

// A sink installed before (over another scene) is uninstalled first. A
// null scene installs nothing.
void InstallWorldSceneSink(IScene* scene);
// Nothing when none is installed. The nodes made keep their owners; their
// animation events reach nobody from now on.
void UninstallWorldSceneSink();
// Only when the installed sink is over this scene: a view that goes takes
// its own sink with it, never another view's.
void UninstallWorldSceneSinkOf(const IScene* scene);
// Borrowed; null while none is installed.
CGameSceneSink* GetWorldSceneSink();
// The installed sink puts the nodes it makes from now on into the scene (a
// tactical battle's map view lends its scene while the battle shows) and
// keeps what it knows of the nodes made so far, whose events still reach
// their handlers. The scene it used before, to put back; null and nothing
// done without a sink or for a null scene.
IScene* RedirectWorldSceneSink(IScene* scene);

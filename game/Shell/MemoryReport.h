#pragma once

// The world map's memory report (Ctrl+Shift+M) into the log, in this order:
// the tile designs free the graphics no map object uses, the scene nodes
// only the registry holds are collected, the resource manager's report,
// "--- GAME OBJECT MANAGER ---" and the object lists' summary, "--- SCENE
// NODE UTIL ---" and every registered scene node and batch, "--- ANIMATION
// CORE ---" and the animation core's statistics. The collection and the
// scene-node lines run where the draw tasks run: with the graphics thread
// they come at its next task pass, after the lines written here.
//
// Threads: the game thread.
void WriteMemoryReport();

#pragma once

class CWorldCheckMap;

// --report: after the frames, a line per terrain sector (its level of
// detail, morph, edge mask, fog state, ground textures, blend maps, geometry buffers
// and the draws they take), the lines of its water, roads, cliffs, chasm
// edges and borders, the draw tasks its graphics queued, and the registered
// scene nodes and batches counted by kind, on standard output.
void PrintWorldCheckReport(const CWorldCheckMap& map);

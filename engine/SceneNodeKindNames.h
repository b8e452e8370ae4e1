#pragma once

class CSceneNode;
class ISceneNodeBatch;

// The names by which the registry's log lines and the registered nodes tell
// the kinds of graphic apart, found by the interface ids a node or batch
// answers (the game's graphics answer ids the engine never names).
//
// Threads: any thread; the tables are constant.

// The first kind in the table that the node answers; "(Invalid Node
// Pointer)" for null, "(Unknown Node Type)" when it answers none.
const char* GetSceneNodeTypeName(CSceneNode* node);
// The last kind in the table that the batch answers, as batches answer
// their base's ids too; "(Invalid Node Batch Pointer)" for null, "(Unknown
// Batch Type)" when it answers none.
const char* GetSceneNodeBatchTypeName(ISceneNodeBatch* batch);

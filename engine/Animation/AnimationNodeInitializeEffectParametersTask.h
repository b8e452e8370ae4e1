#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CAnimationNode;

// Looks an animation node's effect parameters and techniques up on the
// graphics thread once its effect has loaded: retried every task pass until
// InitializeEffectParameters succeeds. Holds one reference to the node.
class CAnimationNodeInitializeEffectParametersTask : public CDrawManagerTask
{
public:
    explicit CAnimationNodeInitializeEffectParametersTask(CAnimationNode* node);
    ~CAnimationNodeInitializeEffectParametersTask() override;

    const char* GetTaskName() const override { return "CAnimationNodeInitializeEffectParametersTask"; }
    // Done when InitializeEffectParameters does not fail; done at once
    // without a node.
    bool PerformTask() override;

private:
    SmartPtr<CAnimationNode> m_Node;
};

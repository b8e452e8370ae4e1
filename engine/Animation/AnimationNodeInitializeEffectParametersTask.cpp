/*
 * Turns the HRESULT of the node's parameter lookup into the task's done flag: any success code
 * ends the task, and so does a null node.
 */
#include "engine/Animation/AnimationNodeInitializeEffectParametersTask.h"

#include "engine/Animation/AnimationNode.h"

CAnimationNodeInitializeEffectParametersTask::CAnimationNodeInitializeEffectParametersTask(CAnimationNode* node)
    : m_Node(node)
{
}

CAnimationNodeInitializeEffectParametersTask::~CAnimationNodeInitializeEffectParametersTask() = default;

bool CAnimationNodeInitializeEffectParametersTask::PerformTask()
{
    return !m_Node || SUCCEEDED(m_Node->InitializeEffectParameters());
}

#pragma once

#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"

#include <string>
#include <vector>

// A scene node that writes its name to a trace at each drawing step, and
// keeps the world matrix's translation it finds on the render-state stack
// when drawn: the draw-node tests read the order of the steps and where each
// node was drawn.
class CTracingSceneNode : public CSceneNode
{
public:
    CTracingSceneNode(const char* name, std::vector<std::string>* trace) : m_Trace(trace) { SetName(name); }

    HRESULT PreRender(IRenderContext* context) override
    {
        m_Trace->push_back(std::string("pre ") + GetName());
        return CSceneNode::PreRender(context);
    }
    HRESULT Render(IRenderContext*) override
    {
        m_Trace->push_back(std::string("draw ") + GetName());
        if (CRenderStateManager* states = GetRenderStateManager()) {
            const GFXMatrix* world = states->GetWorld();
            m_DrawnAt = {world->m[12], world->m[13], world->m[14]};
        }
        return S_OK;
    }
    HRESULT PostRender(IRenderContext* context) override
    {
        m_Trace->push_back(std::string("post ") + GetName());
        return CSceneNode::PostRender(context);
    }

    GFXVector3 m_DrawnAt;

private:
    std::vector<std::string>* m_Trace;
};

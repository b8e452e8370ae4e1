#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/IGFXTransformFrame9.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXTransformFrame.h"

#include <string>

// A frame of a loaded hierarchy. Its plain record (IGFXTransformFrame9)
// holds the name, the local matrix and the links to the records of its
// first container, sibling and child, kept in step with the object links.
//
// Sibling chains are walked in loops, not by recursion, so a file with
// thousands of frames side by side cannot exhaust the stack; recursion
// follows only the depth, which the reader bounds.
class CGFXTransformFrame9 : public CCoreUnknownImpl<IGFXTransformFrame, IGFXTransformFrame9>
{
public:
    CGFXTransformFrame9();
    ~CGFXTransformFrame9() override;
    CGFXTransformFrame9(const CGFXTransformFrame9&) = delete;
    CGFXTransformFrame9& operator=(const CGFXTransformFrame9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    IGFXTransformFrame* GetFirstChild(bool addRef) override;
    IGFXTransformFrame* GetSibling(bool addRef) override;
    void SetFirstChild(IGFXTransformFrame* frame) override;
    void SetSibling(IGFXTransformFrame* frame) override;
    void AddChild(IGFXTransformFrame* frame) override;
    void AddSibling(IGFXTransformFrame* frame) override;
    void SetMeshContainer(IGFXMeshContainer* container) override;
    IGFXMeshContainer* GetMeshContainer() override;
    void SetName(const char* name) override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetTransformationMatrix(const GFXMatrix& matrix) override;
    void GetTransformationMatrix(GFXMatrix* matrix) const override;
    void GetCombinedMatrix(GFXMatrix* matrix) const override;
    const GFXMatrix* GetCombinedMatrixPointer() const override { return &m_Combined; }
    void GetThirdMatrix(GFXMatrix* matrix) const override;
    void UpdateCombinedMatrices(const GFXMatrix* parent) override;
    void DumpHierarchy(const char* indent) override;
    IGFXTransformFrame* DeepClone() override;
    IGFXTransformFrame* FindFrame(const char* name) override;
    bool ContainsFrame(const IGFXTransformFrame* frame) const override;
    bool RemoveFrame(IGFXTransformFrame* frame) override;
    SGFXFrameRecord* GetFrameRecord() override { return &m_Record; }

private:
    SGFXFrameRecord m_Record;
    std::string m_Name;
    GFXMatrix m_Combined;
    GFXMatrix m_Third;
    SmartPtr<IGFXTransformFrame> m_FirstChild;
    SmartPtr<IGFXTransformFrame> m_Sibling;
    SmartPtr<IGFXMeshContainer> m_MeshContainer;
};

/*
 * Implements a node of a transform hierarchy in which a frame owns its first child and its next
 * sibling, so the children of a frame form a linked chain. Each link is kept twice, as a counted
 * pointer and as a raw pointer in the native frame record, and the setters update both together.
 * Operations on a frame cover its later siblings and all their descendants, not just the frame's
 * own subtree. Local matrices live in the record; combined matrices are stale until
 * UpdateCombinedMatrices runs from the top.
 */
#include "engine/Renderer/Direct3D9/GFXTransformFrame.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/IGFXMeshContainer9.h"
#include "engine/Renderer/GFXInterfaceIds.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The queried reference is dropped before returning, so the record is borrowed: it may be used
// only while its frame is held. The setters satisfy this by storing the frame in a counted pointer
// first. A null frame, or one without the native interface, gives null.
SGFXFrameRecord* FrameRecordOf(IGFXTransformFrame* frame)
{
    IGFXTransformFrame9* native = nullptr;
    if (frame == nullptr || !frame->QueryInterface(GFXIID_TRANSFORM_FRAME9, reinterpret_cast<void**>(&native))) {
        return nullptr;
    }
    SGFXFrameRecord* record = native->GetFrameRecord();
    native->Release();
    return record;
}

// Follows the same borrowing rule as FrameRecordOf, with the container kept alive by
// m_MeshContainer.
SGFXMeshContainerRecord* ContainerRecordOf(IGFXMeshContainer* container)
{
    IGFXMeshContainer9* native = nullptr;
    if (container == nullptr ||
        !container->QueryInterface(GFXIID_MESH_CONTAINER9, reinterpret_cast<void**>(&native))) {
        return nullptr;
    }
    SGFXMeshContainerRecord* record = native->GetContainerRecord();
    native->Release();
    return record;
}

// The frame and its siblings, in chain order; borrowed.
std::vector<IGFXTransformFrame*> SiblingChain(IGFXTransformFrame* first)
{
    std::vector<IGFXTransformFrame*> chain;
    // The walk ends at a null sibling, so a chain must not loop back on itself. The pointers hold
    // no references, so the list is good only while the links stay as they are.
    for (IGFXTransformFrame* frame = first; frame != nullptr; frame = frame->GetSibling(false)) {
        chain.push_back(frame);
    }
    return chain;
}

} // namespace

CGFXTransformFrame9::CGFXTransformFrame9()
{
    // The record points into m_Name's own buffer, so any change to m_Name must refresh this
    // pointer, as SetName does.
    m_Record.name = m_Name.c_str();
}

CGFXTransformFrame9::~CGFXTransformFrame9()
{
    // Siblings this frame alone holds go one by one, so a long chain does
    // not nest destructors.
    SmartPtr<IGFXTransformFrame> next = std::move(m_Sibling);
    // A count of 1 means this pointer is the last holder. The loop stops at a frame held
    // elsewhere, which then keeps the rest of the chain.
    while (next && next->GetRefCount() == 1) {
        // The rest of the chain is held before the link is cut; otherwise cutting it could destroy
        // the following frames in a nested way.
        SmartPtr<IGFXTransformFrame> after(next->GetSibling(false));
        next->SetSibling(nullptr);
        next = std::move(after);
    }
}

bool CGFXTransformFrame9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_TRANSFORM_FRAME9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXTransformFrame9*>(this);
    AddRef();
    return true;
}

IGFXTransformFrame* CGFXTransformFrame9::GetFirstChild(bool addRef)
{
    // With addRef false the pointer is borrowed and must not be released.
    if (addRef && m_FirstChild) {
        m_FirstChild->AddRef();
    }
    return m_FirstChild.Get();
}

IGFXTransformFrame* CGFXTransformFrame9::GetSibling(bool addRef)
{
    if (addRef && m_Sibling) {
        m_Sibling->AddRef();
    }
    return m_Sibling.Get();
}

void CGFXTransformFrame9::SetFirstChild(IGFXTransformFrame* frame)
{
    // The old child loses this frame's reference. Siblings already linked to the new one come
    // along as further children.
    m_FirstChild = frame;
    m_Record.firstChild = FrameRecordOf(frame);
}

void CGFXTransformFrame9::SetSibling(IGFXTransformFrame* frame)
{
    m_Sibling = frame;
    m_Record.sibling = FrameRecordOf(frame);
}

void CGFXTransformFrame9::AddChild(IGFXTransformFrame* frame)
{
    if (m_FirstChild) {
        m_FirstChild->AddSibling(frame);
    } else {
        SetFirstChild(frame);
    }
}

// Appends at the end of the chain: with children A and B, AddChild(C) reaches this through A and
// gives A, B, C. A chain hanging from the added frame is kept.
void CGFXTransformFrame9::AddSibling(IGFXTransformFrame* frame)
{
    IGFXTransformFrame* last = this;
    while (last->GetSibling(false) != nullptr) {
        last = last->GetSibling(false);
    }
    last->SetSibling(frame);
}

void CGFXTransformFrame9::SetMeshContainer(IGFXMeshContainer* container)
{
    m_MeshContainer = container;
    m_Record.meshContainer = ContainerRecordOf(container);
}

IGFXMeshContainer* CGFXTransformFrame9::GetMeshContainer()
{
    if (m_MeshContainer) {
        // Unlike the child and sibling getters, this adds a reference each time, so callers must
        // release a non-null result.
        m_MeshContainer->AddRef();
    }
    return m_MeshContainer.Get();
}

void CGFXTransformFrame9::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    m_Record.name = m_Name.c_str();
}

void CGFXTransformFrame9::SetTransformationMatrix(const GFXMatrix& matrix)
{
    m_Record.transformationMatrix = matrix;
}

void CGFXTransformFrame9::GetTransformationMatrix(GFXMatrix* matrix) const
{
    if (matrix != nullptr) {
        *matrix = m_Record.transformationMatrix;
    }
}

void CGFXTransformFrame9::GetCombinedMatrix(GFXMatrix* matrix) const
{
    if (matrix != nullptr) {
        *matrix = m_Combined;
    }
}

void CGFXTransformFrame9::GetThirdMatrix(GFXMatrix* matrix) const
{
    if (matrix != nullptr) {
        *matrix = m_Third;
    }
}

void CGFXTransformFrame9::UpdateCombinedMatrices(const GFXMatrix* parent)
{
    // The local matrix comes first in the product, then the parent's. A translation by 2 along x
    // under a parent translated by 5 combines to 7; without a parent the local matrix is taken as
    // it is.
    m_Combined = parent != nullptr ? GFXMatrixMultiply(m_Record.transformationMatrix, *parent)
                                   : m_Record.transformationMatrix;
    if (m_FirstChild) {
        m_FirstChild->UpdateCombinedMatrices(&m_Combined);
    }
    // The siblings share the parent; each one's own call would walk the rest
    // of the chain again, so they are detached for the call.
    for (IGFXTransformFrame* sibling = m_Sibling.Get(); sibling != nullptr;) {
        // Detaching drops the sibling's hold on the frames after it, so both pointers are held
        // across the call. Without the detaching, a chain of 10 frames would take 512 updates
        // instead of 10.
        SmartPtr<IGFXTransformFrame> keep(sibling);
        SmartPtr<IGFXTransformFrame> after(sibling->GetSibling(false));
        sibling->SetSibling(nullptr);
        sibling->UpdateCombinedMatrices(parent);
        // The link must be restored before the loop moves on, because once the local pointers go
        // it is what keeps the next frame alive.
        sibling->SetSibling(after.Get());
        sibling = after.Get();
    }
}

void CGFXTransformFrame9::DumpHierarchy(const char* indent)
{
    const std::string deeper = std::string(indent != nullptr ? indent : "") + "  ";
    for (IGFXTransformFrame* frame : SiblingChain(this)) {
        EchoDebugMessage("%s'%s'\n", indent != nullptr ? indent : "", frame->GetName());
        // A child's call prints the whole child chain, so one call per parent is enough; each
        // level adds two spaces.
        if (IGFXTransformFrame* child = frame->GetFirstChild(false)) {
            child->DumpHierarchy(deeper.c_str());
        }
    }
}

// Copies this frame, its later siblings and all their descendants. Mesh containers are shared with
// the original, not duplicated. The result carries one reference for the caller.
IGFXTransformFrame* CGFXTransformFrame9::DeepClone()
{
    SmartPtr<IGFXTransformFrame> head;
    CGFXTransformFrame9* previous = nullptr;
    for (IGFXTransformFrame* source : SiblingChain(this)) {
        SmartPtr<CGFXTransformFrame9> copy(new CGFXTransformFrame9());
        copy->SetName(source->GetName());
        source->GetTransformationMatrix(&copy->m_Record.transformationMatrix);
        source->GetCombinedMatrix(&copy->m_Combined);
        source->GetThirdMatrix(&copy->m_Third);
        IGFXMeshContainer* container = source->GetMeshContainer();
        copy->SetMeshContainer(container);
        // GetMeshContainer added a reference and the copy has taken its own, so this one is given
        // back.
        if (container != nullptr) {
            container->Release();
        }
        if (IGFXTransformFrame* child = source->GetFirstChild(false)) {
            IGFXTransformFrame* childCopy = child->DeepClone();
            if (childCopy == nullptr) {
                EchoDebugMessage("ERROR: (CGFXTransformFrame9) Failed to allocate memory in DeepClone");
                // Leaving here releases head, and with it the part of the copy already linked.
                return nullptr;
            }
            copy->SetFirstChild(childCopy);
            // SetFirstChild holds its own reference, so the one DeepClone returned is surplus.
            childCopy->Release();
        }
        if (previous == nullptr) {
            head = copy.Get();
        } else {
            previous->SetSibling(copy.Get());
        }
        // The raw pointer stays valid after copy goes out of scope, because head or the preceding
        // copy's sibling link holds the frame.
        previous = copy.Get();
    }
    return head.Detach();
}

IGFXTransformFrame* CGFXTransformFrame9::FindFrame(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // The frame, then its sibling chain (each sibling's search covers the
    // rest of the chain before its own children), then the children: so all
    // names of the chain come first, then the children from the last
    // sibling back to this frame's.
    const std::vector<IGFXTransformFrame*> chain = SiblingChain(this);
    // For a chain A, B with children a1 and b1 the order is A, B, b1, a1. With duplicate names the
    // first in that order wins, and the caller must release it.
    for (IGFXTransformFrame* frame : chain) {
        if (std::strcmp(frame->GetName(), name) == 0) {
            frame->AddRef();
            return frame;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (IGFXTransformFrame* child = (*it)->GetFirstChild(false)) {
            if (IGFXTransformFrame* found = child->FindFrame(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool CGFXTransformFrame9::ContainsFrame(const IGFXTransformFrame* frame) const
{
    if (frame == nullptr) {
        return false;
    }
    // The cast is needed because the link getters are not const; nothing is modified. The search
    // counts this frame and its siblings as contained.
    auto* self = const_cast<CGFXTransformFrame9*>(this);
    for (IGFXTransformFrame* member : SiblingChain(self)) {
        if (member == frame) {
            return true;
        }
        if (IGFXTransformFrame* child = member->GetFirstChild(false); child != nullptr && child->ContainsFrame(frame)) {
            return true;
        }
    }
    return false;
}

bool CGFXTransformFrame9::RemoveFrame(IGFXTransformFrame* frame)
{
    if (frame == nullptr) {
        return false;
    }
    const std::vector<IGFXTransformFrame*> chain = SiblingChain(this);
    for (IGFXTransformFrame* member : chain) {
        // Only links leading to the frame are examined, so the frame this is called on cannot
        // remove itself. Removing B from A, B, C leaves A, C, and B keeps its own children.
        if (member->GetSibling(false) == frame) {
            // Relinking may drop the last reference to the frame, yet its sibling link must still
            // be cleared afterwards, so it is held until the return.
            SmartPtr<IGFXTransformFrame> keep(frame);
            member->SetSibling(frame->GetSibling(false));
            frame->SetSibling(nullptr);
            return true;
        }
        if (member->GetFirstChild(false) == frame) {
            SmartPtr<IGFXTransformFrame> keep(frame);
            member->SetFirstChild(frame->GetSibling(false));
            frame->SetSibling(nullptr);
            return true;
        }
    }
    for (IGFXTransformFrame* member : chain) {
        // The recursion starts at the first child, whose own chain walk finds the later children.
        if (IGFXTransformFrame* child = member->GetFirstChild(false); child != nullptr && child->RemoveFrame(frame)) {
            return true;
        }
    }
    return false;
}

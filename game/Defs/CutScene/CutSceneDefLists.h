#pragma once

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"

#include <new>
#include <vector>

// The child lists of the cut-scene definitions (a cut scene's objects and
// cameras, a pack's sub-packs) and the look-up in their global lists. A
// parent holds one reference on each child; children are not kept alive, so
// the parent's last release frees them.

// The smallest binary form of a child: the definition base of four empty
// texts and three int32. A count that cannot fit is refused by it.
constexpr size_t CUTSCENE_MIN_CHILD_BYTES = 4 * 4 + 3 * 4;

template <class T>
void ReleaseCutSceneChildren(std::vector<T*>& children)
{
    for (T* child : children) {
        child->Release();
    }
    children.clear();
}

template <class T>
void WriteCutSceneChildren(CSaveArchive* archive, const std::vector<T*>& children)
{
    archive->WriteInt32(int32_t(children.size()));
    for (T* child : children) {
        child->Save(archive);
    }
}

// The count and each child's form, appended to children. 1 when read whole;
// on 0 (logged with what) nothing of the block is kept and children stay as
// they were.
template <class T>
int ReadCutSceneChildren(CSaveArchive* archive, std::vector<T*>& children, const char* what)
{
    const uint32_t count = archive->ReadCount(CUTSCENE_MIN_CHILD_BYTES);
    std::vector<T*> read;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        T* child = new (std::nothrow) T();
        if (child == nullptr) {
            archive->SetError("out of memory while loading a cut scene");
            break;
        }
        child->SetKeepAlive(0);
        child->AddRef();
        read.push_back(child);
        if (child->Load(archive) == 0) {
            archive->SetError("a cut-scene child could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: %s: the %s could not be read", what, T::TAG);
        ReleaseCutSceneChildren(read);
        return 0;
    }
    children.insert(children.end(), read.begin(), read.end());
    return 1;
}

// The first definition of the tag's global list whose name hash is the
// name's, with a reference for the caller; null for a null name, an empty
// list, no match, or a definition of another class.
template <class T>
T* FindListedCutSceneDef(const char* tag, const char* name)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
    if (name == nullptr || list == nullptr) {
        return nullptr;
    }
    std::vector<CDataDefObject*> definitions;
    list->CollectDefinitions(definitions);
    const auto found = FindDefByNameHash(definitions.begin(), definitions.end(), HashDefName(name));
    T* definition = found != definitions.end() ? dynamic_cast<T*>(*found) : nullptr;
    if (definition != nullptr) {
        definition->AddRef();
    }
    return definition;
}

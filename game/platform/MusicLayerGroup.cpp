#include "game/platform/MusicLayerGroup.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroupManager.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// The least a stored layer takes: the base record (four texts, three int32),
// the volume and the file name's length.
constexpr size_t MUSIC_LAYER_MIN_BYTES = 4 * 4 + 3 * 4 + 4 + 4;

// Reads a count and that many layer records into layers. False when the
// stream ran out or memory did; the archive's error is set then.
bool ReadLayers(CSaveArchive& archive, std::vector<SmartPtr<CMusicLayer>>& layers)
{
    const uint32_t count = archive.ReadCount(MUSIC_LAYER_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        SmartPtr<CMusicLayer> layer(new (std::nothrow) CMusicLayer());
        if (!layer) {
            archive.SetError("LayeredMusicGroup: out of memory for a layer");
            break;
        }
        layer->Load(&archive);
        layers.push_back(layer);
    }
    return !archive.HasError();
}

void WriteLayers(CSaveArchive& archive, const std::vector<SmartPtr<CMusicLayer>>& layers)
{
    archive.WriteInt32(int32_t(layers.size()));
    for (const SmartPtr<CMusicLayer>& layer : layers) {
        layer->Save(&archive);
    }
}

CMusicLayer* TakeLayer(const std::vector<SmartPtr<CMusicLayer>>& layers, int32_t index)
{
    if (index < 0 || size_t(index) >= layers.size()) {
        return nullptr;
    }
    CMusicLayer* layer = layers[size_t(index)].Get();
    layer->AddRef();
    return layer;
}
} // namespace

CMusicLayerGroup::CMusicLayerGroup()
{
    // Held by the manager's map and by whoever found it; freed at the last
    // release, so a group replaced by name while a loader still holds it
    // lives until that loader lets go.
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CMusicLayerGroup::~CMusicLayerGroup()
{
    ReleaseAllLayers();
}

int CMusicLayerGroup::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::vector<SmartPtr<CMusicLayer>> intros;
    std::vector<SmartPtr<CMusicLayer>> mains;
    if (!ReadLayers(*archive, intros) || !ReadLayers(*archive, mains)) {
        return 0;
    }
    m_IntroLayers.swap(intros);
    m_MainLayers.swap(mains);
    return 1;
}

int CMusicLayerGroup::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    WriteLayers(*archive, m_IntroLayers);
    WriteLayers(*archive, m_MainLayers);
    return archive->HasError() ? 0 : 1;
}

int CMusicLayerGroup::AcceptsChild(CDataDefObject* child) const
{
    if (dynamic_cast<CMusicLayerGroup*>(child) != nullptr) {
        EchoDebugMessage("WARNING: LayeredMusicGroup '%s': the group '%s' inside it is not one of its layers",
                         GetInternalName(), child->GetInternalName());
    }
    return dynamic_cast<CMusicLayer*>(child) != nullptr ? 1 : 0;
}

CDataDefObject* CMusicLayerGroup::CreateChild(const char* tag, const char* name)
{
    CMusicLayerGroupManager* manager = GetMusicLayerGroupManager();
    if (tag == nullptr || manager == nullptr) {
        return nullptr;
    }
    // The layers go to the group registered under this name. When that is no
    // longer this group (a group of the same name inside this one took the
    // name over), they would land in the other group: skip them instead.
    SmartPtr<CMusicLayerGroup> registered;
    registered.Attach(manager->FindGroup(GetInternalName()));
    if (registered.Get() != this) {
        EchoDebugMessage("WARNING: LayeredMusicGroup '%s': another group took the name while it was read; "
                         "layer '%s' skipped",
                         GetInternalName(), name != nullptr ? name : "");
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CMusicLayer::INTRO_TAG)) {
        return manager->AddIntroLayer(GetInternalName(), name);
    }
    if (platform::EqualsNoCase(tag, CMusicLayer::MAIN_TAG)) {
        return manager->AddMainLayer(GetInternalName(), name);
    }
    return nullptr;
}

CMusicLayer* CMusicLayerGroup::GetIntroLayer(int32_t index) const
{
    return TakeLayer(m_IntroLayers, index);
}

CMusicLayer* CMusicLayerGroup::GetMainLayer(int32_t index) const
{
    return TakeLayer(m_MainLayers, index);
}

void CMusicLayerGroup::AddIntroLayerDef(CMusicLayer* layer)
{
    if (layer != nullptr) {
        m_IntroLayers.emplace_back(layer);
    }
}

void CMusicLayerGroup::AddMainLayerDef(CMusicLayer* layer)
{
    if (layer != nullptr) {
        m_MainLayers.emplace_back(layer);
    }
}

void CMusicLayerGroup::ReleaseIntroLayers()
{
    m_IntroLayers.clear();
}

void CMusicLayerGroup::ReleaseMainLayers()
{
    m_MainLayers.clear();
}

void CMusicLayerGroup::ReleaseAllLayers()
{
    ReleaseIntroLayers();
    ReleaseMainLayers();
}

#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <vector>

class CMusicLayer;

// A named set of music layers ("LayeredMusicGroup", type id 81; the name is
// the internal name): intro layers, played once when the group starts, and
// the main layers that follow them. The layered-music manager keeps the
// groups; the XML reader's layer elements reach the lists through the
// manager under this group's name.
//
// Not kept alive: the manager's map, and whoever got a group from it, hold
// references; the last release frees the group and its layers.
//
// Threads: filled by one loading thread, read-only afterwards.
class CMusicLayerGroup : public CDataDefObject
{
public:
    static constexpr const char* TAG = "LayeredMusicGroup";
    static constexpr int32_t TYPE_ID = 81;

    CMusicLayerGroup();
    ~CMusicLayerGroup() override;

    // After the base record: an int32 count and each intro layer's record,
    // then the same for the main layers. Load replaces the lists only when
    // the whole record was read; 1 then.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // 1 when the offered definition is a layer; it attaches nothing, because
    // the layer was already listed when it was made.
    int AddChild(CDataDefObject* child) override { return AcceptsChild(child); }
    int AcceptsChild(CDataDefObject* child) const;
    // A "MusicIntroLayer" or "MusicLayer" element inside this group: the
    // manager's AddIntroLayer or AddMainLayer under this group's name (one
    // reference for the caller); null for any other tag or without a manager.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // A group takes no field of its own (its name comes through the reader).
    int SetField(const char*, const char*) override { return 0; }
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { ReleaseAllLayers(); }

    // The layer with a reference for the caller; null outside the list.
    CMusicLayer* GetIntroLayer(int32_t index) const;
    CMusicLayer* GetMainLayer(int32_t index) const;
    int32_t GetIntroLayerCount() const { return int32_t(m_IntroLayers.size()); }
    int32_t GetMainLayerCount() const { return int32_t(m_MainLayers.size()); }
    // Append holding a reference; null does nothing.
    void AddIntroLayerDef(CMusicLayer* layer);
    void AddMainLayerDef(CMusicLayer* layer);
    void ReleaseIntroLayers();
    void ReleaseMainLayers();
    // Intro layers first, then main layers.
    void ReleaseAllLayers();

private:
    std::vector<SmartPtr<CMusicLayer>> m_IntroLayers;
    std::vector<SmartPtr<CMusicLayer>> m_MainLayers;
};

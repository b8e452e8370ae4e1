#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class CSaveArchive;
class CXMLFileCreator;
struct SEffectKeyframe;

// Which views draw an effect's particles.
enum EEffectVisibility : int32_t
{
    EFFECT_VISIBILITY_ALWAYS = 0,
    EFFECT_VISIBILITY_MAP_OVERLAY = 1,
    EFFECT_VISIBILITY_EXCEPT_MAP_OVERLAY = 2,
};

// The drawing pass of an effect: back to front.
enum EEffectRenderOrder : int32_t
{
    EFFECT_RENDER_ORDER_BACK = 0,
    EFFECT_RENDER_ORDER_MID1 = 1,
    EFFECT_RENDER_ORDER_MID2 = 2,
    EFFECT_RENDER_ORDER_MID3 = 3,
    EFFECT_RENDER_ORDER_FRONT = 4,
};

// Stream versions that added fields to the blueprints' binary form: the
// point light above 153, the animated strip above 159, the emitter's local
// particles above 161 and the beam's above 162.
constexpr int32_t EFFECT_STREAM_POINT_LIGHT_AFTER = 153;
constexpr int32_t EFFECT_STREAM_ANIMATED_STRIP_AFTER = 159;
constexpr int32_t EFFECT_STREAM_EMITTER_LOCAL_AFTER = 161;
constexpr int32_t EFFECT_STREAM_BEAM_LOCAL_AFTER = 162;
// Streams of this program (above 162) also carry the display name and the
// depth-bias flag, which an image would otherwise lose: an effect read from
// the image would draw without its depth bias.
constexpr int32_t EFFECT_STREAM_DISPLAY_FIELDS_AFTER = 162;

// The "DataChecksum" element every effect definition file starts with:
// attribute "NoParse" 1, children "Ignore" and "Translate" naming
// "DisplayName".
void AddEffectFileChecksum(CXMLFileCreator& writer);
// Whether a definition file may be written at the path: a path is given and
// the file does not exist or overwriting is asked.
bool CanWriteEffectFile(const char* path, int overwrite);

// The authored description of one visual effect component, a particle
// emitter or a beam, as a child of an effect sequencer (which names it in its
// timed frames). Almost every number is a keyframe set over the effect's
// age. The base holds what both share: the display name, the indefinite and
// depth-bias flags and the cached bounding box.
//
// A blueprint is reference counted and deleted at its last release (not
// kept alive like other definitions): its sequencer holds one reference,
// every live effect made from it another.
//
// Threads: filled by one loading thread (or the editor), read-only on the
// game thread afterwards except for the cached box, computed on the game
// thread at its first request.
class CEffectBlueprint : public CDataDefObject
{
public:
    static constexpr int32_t EFFECT_TYPE_EMITTER = 0;
    static constexpr int32_t EFFECT_TYPE_BEAM = 1;

    CEffectBlueprint();
    ~CEffectBlueprint() override;

    // Definition base, indefinite, box-valid flag, box minimum and maximum,
    // then (above stream version 162) display name and depth-bias flag.
    // Save writes the form of the program's version. 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Blueprints have no children.
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    CDataDefObject* CreateChild(const char*, const char*) override { return nullptr; }
    int OnEndLoadData() override { return 1; }
    // A definition file holding this blueprint alone (root "EffectBlueprints"
    // with its "DataChecksum" block). E_FAIL when the file exists and
    // overwrite is 0, else the writer's result.
    HRESULT WriteXML(const char* path, int overwrite) override;
    void ClearData() override { Clear(); }

    // EFFECT_TYPE_EMITTER or EFFECT_TYPE_BEAM.
    virtual int32_t GetEffectType() const = 0;
    // The same answer under the name the editor decides by: 0 emitter, 1 beam,
    // fixed by the class before any field is read.
    int32_t GetKind() const { return GetEffectType(); }
    // Every keyframe set emptied and the scalars reset.
    virtual void Clear() = 0;
    // Clear, under the name the effect system's callers use.
    void ResetBlueprint() { Clear(); }
    // The longest time in seconds any part of the effect is alive.
    virtual float GetTotalDuration() const = 0;
    // Fills the cached box and sets its valid flag (the beam's stays empty).
    virtual void ComputeBoundingBox() = 0;
    // The blueprint's attribute and child elements into an element the
    // caller made (a sequencer file's child); no point-light elements.
    virtual void WriteElements(CXMLFileCreator& writer, pugi::xml_node element) const = 0;

    // Computes the box first when it is not valid. In blueprint units.
    void GetBoundingBox(float minimum[3], float maximum[3]);

    // "time,value,range", cut to CEffectKeyframeSet::MAX_KEYFRAME_TEXT
    // characters. 1 when all three numbers were read; 0 with the keyframe
    // untouched otherwise.
    static int ParseKeyframe(const char* text, SEffectKeyframe& keyframe);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    int32_t GetIndefinite() const { return m_Indefinite; }
    void SetIndefinite(int32_t indefinite) { m_Indefinite = indefinite; }
    int32_t GetDepthBias() const { return m_DepthBias; }
    void SetDepthBias(int32_t depthBias) { m_DepthBias = depthBias; }
    bool IsBoundingBoxValid() const { return m_BoxValid != 0; }

protected:
    // The element of the file WriteXML writes: the base gives WriteElements.
    virtual void WriteFileElements(CXMLFileCreator& writer, pugi::xml_node element) const;
    // The fields of the base ("InternalName", "DisplayName", "IsIndefinite",
    // "EnableDepthBias"); true when the tag was one of them.
    bool SetBaseField(const char* name, const char* value);
    // A "TexturesInStrip" of 0 or below divides the live effects' frame
    // choice: 1 is used, with a "WARNING: " naming the blueprint, its file,
    // the tag and the value.
    int32_t CheckTexturesInStrip(int32_t value) const;
    // The file or image the blueprint came from, for warnings.
    const char* DescribeSource() const;
    void SetBoundingBox(const float minimum[3], const float maximum[3]);
    void InvalidateBoundingBox() { m_BoxValid = 0; }

    std::string m_DisplayName;
    int32_t m_Indefinite = 0;   // nonzero: never stops emitting on its own
    int32_t m_DepthBias = 0;    // nonzero: "_DepthBias" joins the technique name
    float m_BoxMin[3] = {0.0f, 0.0f, 0.0f};
    float m_BoxMax[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_BoxValid = 0;
};

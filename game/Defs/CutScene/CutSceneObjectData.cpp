/*
 * Stores a cut-scene object's fields in a property bucket and later turns them into a runtime
 * object. SetField keeps the fields as text, apart from the type word, which becomes a number
 * through the word table. CreateObject switches on that number and copies the values its kind
 * needs into a new object. Field names therefore have to agree between the data and the look-ups
 * in CreateObject.
 */
#include "game/Defs/CutScene/CutSceneObjectData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/CutSceneObject.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// Pairs a word of the data with the number stored for it; the numbers go into archives through the
// bucket, so changing one changes the meaning of saved records.
struct SCutSceneObjectTypeWord
{
    const char* word;
    int32_t type;
};

const SCutSceneObjectTypeWord CUTSCENE_OBJECT_TYPE_WORDS[] = {
    {"Background", CUTSCENE_OBJECT_BACKGROUND}, {"StaticModel", CUTSCENE_OBJECT_STATIC_MODEL},
    {"Character", CUTSCENE_OBJECT_CHARACTER},   {"Particles", CUTSCENE_OBJECT_PARTICLES},
    {"TileDesign", CUTSCENE_OBJECT_TILE_DESIGN}, {"Foreground", CUTSCENE_OBJECT_FOREGROUND},
};

// A missing value is parsed as empty text, so callers need no check of their own before asking for
// a vector.
SVector3 ReadCutSceneObjectVector(const CPropertyBucket& values, const char* name)
{
    SVector3 vector;
    ParseVector3(values.GetTextValue(name, ""), vector.x, vector.y, vector.z);
    return vector;
}
} // namespace

CCutSceneObjectData::CCutSceneObjectData() = default;

CCutSceneObjectData::~CCutSceneObjectData() = default;

int CCutSceneObjectData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Emptied only after the base has been read: a failed base leaves the old values, while a
    // failed bucket read has already lost them.
    m_Values.Clear();
    return m_Values.Load(archive);
}

int CCutSceneObjectData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    return m_Values.Save(archive);
}

CDataDefObject* CCutSceneObjectData::FindChild(const char*, const char*)
{
    return nullptr;
}

int CCutSceneObjectData::AddChild(CDataDefObject*)
{
    return 0;
}

int CCutSceneObjectData::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(text, 0);
        return 1;
    }
    if (platform::EqualsNoCase(name, "Type")) {
        // An unknown word falls out of the loop without touching the bucket. After "Character" the
        // value is 2, and a later unknown word leaves it at 2.
        for (const SCutSceneObjectTypeWord& entry : CUTSCENE_OBJECT_TYPE_WORDS) {
            if (platform::EqualsNoCase(text, entry.word)) {
                // The old value goes first, so a repeated type field ends with the number of the
                // last known word. The key is spelled out because GetObjectType reads "Type", even
                // when the data wrote "type".
                m_Values.RemoveValue("Type");
                m_Values.SetIntValue("Type", entry.type);
                break;
            }
        }
        return 1;
    }
    // No check of the name is made here: a misspelt field is stored and reported as 1, and
    // CreateObject simply does not find it.
    m_Values.SetTextValue(name, text);
    return 1;
}

int CCutSceneObjectData::OnEndLoadData()
{
    return 1;
}

HRESULT CCutSceneObjectData::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CCutSceneObjectData::ClearData()
{
    m_Values.Clear();
}

CCutSceneObject* CCutSceneObjectData::CreateObject() const
{
    // Read once, because it picks the case, tells shared cases apart and is stamped on the result.
    // An object without a stored type reads as 0 and becomes a background.
    const int32_t type = GetObjectType();
    CCutSceneObject* made = nullptr;
    switch (type) {
    case CUTSCENE_OBJECT_BACKGROUND:
    case CUTSCENE_OBJECT_FOREGROUND: {
        auto* background = new (std::nothrow) CCutSceneObjectBackground();
        if (background != nullptr) {
            background->SetImageName(m_Values.GetTextValue("Image", ""));
            // Background and foreground are one class; this flag is what separates them, 1 for
            // type 6 and 0 for type 0.
            background->SetForeground(type == CUTSCENE_OBJECT_FOREGROUND ? 1 : 0);
        }
        made = background;
        break;
    }
    case CUTSCENE_OBJECT_STATIC_MODEL:
    case CUTSCENE_OBJECT_CHARACTER: {
        // A character is a static model by inheritance, so both take the same five values below.
        CCutSceneObjectStaticModel* model = type == CUTSCENE_OBJECT_CHARACTER
                                                ? new (std::nothrow) CCutSceneObjectCharacter()
                                                : new (std::nothrow) CCutSceneObjectStaticModel();
        if (model != nullptr) {
            model->SetModelName(m_Values.GetTextValue("Model", ""));
            model->SetEffectName(m_Values.GetTextValue("Effect", ""));
            model->SetPosition(ReadCutSceneObjectVector(m_Values, "Position"));
            model->SetRotation(ReadCutSceneObjectVector(m_Values, "Rotation"));
            model->SetScale(ReadCutSceneObjectVector(m_Values, "Scale"));
        }
        made = model;
        break;
    }
    case CUTSCENE_OBJECT_PARTICLES: {
        auto* particles = new (std::nothrow) CCutSceneObjectParticles();
        if (particles != nullptr) {
            particles->SetEffectName(m_Values.GetTextValue("Effect", ""));
            particles->SetPosition(ReadCutSceneObjectVector(m_Values, "Position"));
            // A particle effect without a scale keeps its natural size.
            if (m_Values.HasValue("Scale")) {
                // The scale is a single number here, whereas models and tile designs read three
                // from the field of the same name.
                particles->SetScale(ParseDefFloat(m_Values.GetTextValue("Scale", "")));
            }
        }
        made = particles;
        break;
    }
    case CUTSCENE_OBJECT_TILE_DESIGN: {
        auto* design = new (std::nothrow) CCutSceneObjectTileDesign();
        if (design != nullptr) {
            design->SetTileDesignName(m_Values.GetTextValue("TileDesignName", ""));
            design->SetTerrainTextureName(m_Values.GetTextValue("TerrainTexture", ""));
            // Entries count from 1, not 0, and 14 is included. All of them start with every
            // component at 1.0, since the definition's fields are not consulted for colours.
            for (int32_t entry = 1; entry <= 14; ++entry) {
                design->SetColor(entry, SCutSceneColor{1.0f, 1.0f, 1.0f, 1.0f});
            }
            design->SetPosition(ReadCutSceneObjectVector(m_Values, "Position"));
            design->SetRotation(ReadCutSceneObjectVector(m_Values, "Rotation"));
            design->SetScale(ReadCutSceneObjectVector(m_Values, "Scale"));
        }
        made = design;
        break;
    }
    default:
        return nullptr;
    }
    // A failed allocation in a case above arrives here as null and is passed on; otherwise the
    // caller gets its reference and the type number together.
    if (made != nullptr) {
        made->AddRef();
        made->SetType(type);
    }
    return made;
}

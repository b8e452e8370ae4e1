/*
 * Draws a medallion, a picture under a frame and cut by a mask, as one textured quad in the GUI.
 * The setters turn a game object, type or plain name into two texture names and pass them to
 * LoadLayers, which marks the node dirty; SetNodeTextProperties later hands textures, vertex
 * buffer, effect handles, tint and grey state to the node that draws. The effect's handles arrive
 * separately: a draw manager task retries until the effect is loaded and leaves the result in a
 * lookup record shared with the box. UpdateNodeTree watches that record and refreshes the node
 * once the handles are there.
 */
#include "game/Screens/MedallionBox.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/Screens/Nodes/MedallionBoxNode.h"
#include "game/Screens/Nodes/MedallionBoxVertex.h"
#include "game/World/World.h"

#include <cstdio>
#include <mutex>
#include <new>

// The medallion effect's handles as the lookup found them, shared by a box
// and its lookup task. Threads: the task pass writes, the main thread
// reads; every member is guarded by m_Lock.
class CMedallionEffectLookup
{
public:
    // The state moves one way only, from Waiting to Ready or to Broken, and nothing moves it back.
    enum class EState
    {
        Waiting,   // the effect is not on the device yet
        Ready,     // every handle found
        Broken,    // something missing: logged, never tried again
    };

    // Tries once unless decided already; the state after the try.
    EState LookUp(CEffectWrapper* effect)
    {
        // Held for the whole search, so a reader on another thread sees the state before it or
        // after it, never a half-filled set of handles.
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_State != EState::Waiting) {
            return m_State;
        }
        SmartPtr<IGFXEffect> object;
        // An effect that is null or not loaded leaves the object empty. The state then stays
        // Waiting, which the task takes as a reason to try again.
        if (effect != nullptr && effect->IsLoaded()) {
            object.Attach(effect->GetEffectObject());
        }
        if (!object) {
            return m_State;
        }
        // Collected in a local first: when one handle is missing, those already found are released
        // on return and m_Handles stays null.
        SMedallionEffectHandles found;
        found.screenTechnique.Attach(object->GetTechniqueByName(MEDALLION_SCREEN_TECHNIQUE));
        found.sceneTechnique.Attach(object->GetTechniqueByName(MEDALLION_SCENE_TECHNIQUE));
        // Each handle is paired with its name so that the log can say which technique is missing.
        for (const auto& [technique, name] : {std::pair{&found.screenTechnique, MEDALLION_SCREEN_TECHNIQUE},
                                              std::pair{&found.sceneTechnique, MEDALLION_SCENE_TECHNIQUE}}) {
            if (!*technique) {
                EchoDebugMessage("ERROR: CMedallionBox::InitializeEffect FAILED to get technique: %s", name);
                m_State = EState::Broken;
                return m_State;
            }
        }
        // The order the failures are reported in.
        constexpr EMedallionBoxParameter LOOKUP_ORDER[] = {
            MEDALLION_PARAMETER_IMAGE,       MEDALLION_PARAMETER_BORDER,          MEDALLION_PARAMETER_MASK,
            MEDALLION_PARAMETER_ALPHA,       MEDALLION_PARAMETER_WORLD_VIEW_PROJ, MEDALLION_PARAMETER_HALF_WIDTH,
            MEDALLION_PARAMETER_HALF_HEIGHT, MEDALLION_PARAMETER_TINT,
        };
        // The same enum value indexes the handle array and the name table, so this order decides
        // only which missing parameter is logged first, not where a handle is stored.
        for (const EMedallionBoxParameter index : LOOKUP_ORDER) {
            found.parameters[index].Attach(object->GetParameterByName(MEDALLION_PARAMETER_NAMES[index]));
            if (!found.parameters[index]) {
                EchoDebugMessage("ERROR: CMedallionBox::InitializeEffect FAILED to get parameter: %s",
                                 MEDALLION_PARAMETER_NAMES[index]);
                m_State = EState::Broken;
                return m_State;
            }
        }
        m_Handles = found;
        m_State = EState::Ready;
        return m_State;
    }

    // Gives up on an effect that never came (logged once).
    void GiveUp()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // A lookup already Ready or Broken is left alone, so a late call can neither discard good
        // handles nor log twice.
        if (m_State == EState::Waiting) {
            EchoDebugMessage("WARNING: CMedallionBox: the effect %s never loaded; the medallion is not drawn",
                             CMedallionBox::EFFECT_FILE);
            m_State = EState::Broken;
        }
    }

    EState GetState() const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_State;
    }

    // Copies with references; all null unless ready.
    SMedallionEffectHandles GetHandles() const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Handles;
    }

    // Whether a lookup task is queued for it (main thread only).
    bool m_TaskQueued = false;

private:
    // Mutable because the const getters have to lock it too.
    mutable std::mutex m_Lock;
    EState m_State = EState::Waiting;
    SMedallionEffectHandles m_Handles;
};

// Looks the medallion effect up for one box once the effect is on the
// device, retrying every task pass until then. It holds the box's lookup
// record weakly: a box deleted first leaves it nothing to do.
class CInitializeMedallionBoxEffectTask : public CDrawManagerTask
{
public:
    // The effect is held by a counted reference, unlike the record, so it stays alive as long as
    // the task does.
    CInitializeMedallionBoxEffectTask(const std::shared_ptr<CMedallionEffectLookup>& lookup, CEffectWrapper* effect)
        : m_Lookup(lookup), m_Effect(effect)
    {
    }

    // True ends the task, false keeps it for another pass.
    bool PerformTask() override
    {
        const std::shared_ptr<CMedallionEffectLookup> lookup = m_Lookup.lock();
        if (!lookup) {
            return true;
        }
        // Ready and Broken both end the task; only Waiting is worth another pass.
        if (lookup->LookUp(m_Effect.Get()) != CMedallionEffectLookup::EState::Waiting) {
            return true;
        }
        // Some ten seconds of frames: an effect whose device object cannot
        // be made would otherwise keep the task for the rest of the run.
        if (GetAttempts() >= MAX_ATTEMPTS) {
            // This moves the record to Broken, which also stops HasPendingPainterWork from
            // reporting the box as unfinished for ever.
            lookup->GiveUp();
            return true;
        }
        return false;
    }

private:
    // At 60 passes a second, 600 attempts last 10 seconds.
    static constexpr uint32_t MAX_ATTEMPTS = 600;

    std::weak_ptr<CMedallionEffectLookup> m_Lookup;
    SmartPtr<CEffectWrapper> m_Effect;
};

namespace
{
constexpr uint32_t MEDALLION_TEXTURE_FORMAT = GFXFMT_A8R8G8B8;
constexpr uint32_t MEDALLION_TEXTURE_USAGE = 1;

// The medallion of the improvement's art style for the environment of its
// tile; empty without a type, art or medallion.
std::string ImprovementMedallion(const CImprovement& improvement)
{
    SmartPtr<CImprovementType> type;
    type.Attach(improvement.GetImprovementType(true));
    if (!type) {
        return "";
    }
    SmartPtr<CImprovementTypeArtSubPack> art;
    // The sub-pack is held until the function returns, because the medallion list borrowed from it
    // is read further down.
    art.Attach(type->GetArtSubPack(improvement.GetArtStyle().c_str()));
    const CMedallionList* medallions = art ? art->GetMedallions() : nullptr;
    if (medallions == nullptr) {
        return "";
    }
    const CWorld* world = GetWorld();
    // Without a world the environment is taken as 0, so a picture can still be found.
    const int32_t environment =
        world != nullptr ? world->GetTileEnvironmentOrBarren(improvement.GetTileX(), improvement.GetTileY()) : 0;
    const char* picture = medallions->GetMedallionForEnvironment(environment);
    return picture != nullptr ? picture : "";
}

std::string TextOf(const char* text)
{
    // A std::string must not be built from a null pointer, so null becomes the empty text, which
    // LoadLayers treats as no layer.
    return text != nullptr ? text : "";
}
} // namespace

// The lookup record is made together with the box, which is why the other methods use
// m_EffectLookup without a null test.
CMedallionBox::CMedallionBox(MWin* parent)
    : MWin(parent), m_EffectLookup(std::make_shared<CMedallionEffectLookup>())
{
    SetName("MedallionBox");
    SetMessageCallback(&CMedallionBox::OnMessage);
}

CMedallionBox::~CMedallionBox() = default;

// The factory registered for the control type. It answers null when the allocation fails, and the
// pool is not used.
MWin* CMedallionBox::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    CMedallionBox* box = new (std::nothrow) CMedallionBox(parent);
    if (box != nullptr) {
        box->SetId(id);
    }
    return box;
}

void CMedallionBox::RegisterUserType()
{
    // Registered once; a second registration would be refused anyway.
    static const bool registered = SUCCEEDED(RegisterEFUserType(USER_TYPE_NAME, &CMedallionBox::Create));
    (void)registered;
}

void CMedallionBox::Initialize()
{
    // Each resource below is fetched only while its pointer is empty, so a repeated call keeps
    // what the box already has.
    MWin::Initialize();
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager == nullptr) {
        SetNodeDirty();
        return;
    }
    if (!m_Mask) {
        m_Mask.Attach(manager->GetTexture(MASK_FILE, true, true, true, 1, false, 0));
        // Asked of the index: without a draw manager no texture is made, and
        // a headless box has nothing to draw anyway.
        if (manager->FindPath(MASK_FILE) == nullptr) {
            EchoDebugMessage("WARNING: CMedallionBox: mask '%s' not found, the picture is drawn uncut", MASK_FILE);
        }
    }
    if (!m_VertexBuffer) {
        char name[300];
        // The serial number gives each box a buffer name of its own, as boxes share the default
        // window name: serial 17 gives "MedallionBox_17_VertexBuffer". Under a common name the
        // boxes could end up with each other's corners.
        std::snprintf(name, sizeof(name), "%s_%lu_VertexBuffer", GetName().c_str(),
                      static_cast<unsigned long>(GetSerial()));
        m_VertexBuffer.Attach(
            manager->GetVertexBuffer(name, MEDALLION_BOX_VERTEX_COUNT * MEDALLION_BOX_VERTEX_BYTES, 0, 0, true, true));
    }
    // Needed here because RecalculateRects may have run before the buffer existed, and
    // FillVertexBuffer does nothing without one.
    FillVertexBuffer();
    if (!m_Effect) {
        m_Effect.Attach(manager->GetEffect(EFFECT_FILE, true, true));
    }
    // Must follow the loading of the effect, since nothing is queued while m_Effect is empty.
    QueueEffectLookup();
    SetNodeDirty();
}

void CMedallionBox::QueueEffectLookup()
{
    CDrawManager* drawManager = GetDrawManager();
    // At most one task is queued per box. The flag is never cleared, and need not be: a task ends
    // only when the lookup is decided or the box is gone.
    if (!m_Effect || drawManager == nullptr || m_EffectLookup->m_TaskQueued ||
        m_EffectLookup->GetState() != CMedallionEffectLookup::EState::Waiting) {
        return;
    }
    SmartPtr<CInitializeMedallionBoxEffectTask> task(
        new (std::nothrow) CInitializeMedallionBoxEffectTask(m_EffectLookup, m_Effect.Get()));
    if (task) {
        m_EffectLookup->m_TaskQueued = true;
        drawManager->AddTask(task.Get());
    }
}

void CMedallionBox::RecalculateRects()
{
    // The base goes first because it updates the screen rectangle FillVertexBuffer reads. The
    // corners are stored in screen coordinates, so a move needs a new upload just as a resize
    // does.
    MWin::RecalculateRects();
    FillVertexBuffer();
}

void CMedallionBox::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // The task writes only to the lookup record and cannot mark the box dirty, so the box asks on
    // each update until the handles have been passed on. It asks before the base call so that the
    // same update can refresh the node.
    if (!m_HandlesHandedOver && IsEffectReady()) {
        SetNodeDirty();
    }
    MWin::UpdateNodeTree(parentNode, force);
}

void CMedallionBox::SetGreyed(bool greyed)
{
    MWin::SetGreyed(greyed);
    // The node holds its own copy of the grey state, which is refreshed only through
    // SetNodeTextProperties.
    SetNodeDirty();
}

void CMedallionBox::SetTint(float red, float green, float blue, float alpha, bool opaque)
{
    m_Tint[0] = red;
    m_Tint[1] = green;
    m_Tint[2] = blue;
    // The opaque flag overrides the alpha given: 0.25 is stored as 1.0 with it and as 0.25
    // without.
    m_Tint[3] = opaque ? 1.0f : alpha;
    SetNodeDirty();
}

void CMedallionBox::ClearImage()
{
    // Null names become empty ones, so both layers are released and nothing is loaded.
    LoadLayers(nullptr, nullptr);
}

void CMedallionBox::SetImageAndFrame(const char* image, const char* frame)
{
    LoadLayers(image, frame);
}

void CMedallionBox::SetImage(const char* image)
{
    LoadLayers(image, STANDARD_FRAME);
}

void CMedallionBox::SetTechnology(const CTechData* technology)
{
    if (technology == nullptr) {
        ClearImage();
        return;
    }
    LoadLayers(technology->GetImage().c_str(), TECHNOLOGY_FRAME);
}

void CMedallionBox::SetMedallion(const CLogoType* logo)
{
    if (logo == nullptr) {
        ClearImage();
        return;
    }
    LoadLayers(logo->GetMainLogo().c_str(), logo->GetBorder().c_str());
}

void CMedallionBox::SetUnit(CBasicGameObject* object)
{
    // Held for the call: the portrait may reach the generator and the type.
    SmartPtr<CBasicGameObject> hold(object);
    // Both names start empty and stay so for null or for an object that matches no branch;
    // LoadLayers then clears the box instead of leaving the previous picture.
    std::string image;
    std::string frame;
    CUnit* unit = dynamic_cast<CUnit*>(object);
    // A tactical unit is shown by the portrait and frame of its world unit.
    if (auto* tactical = dynamic_cast<CTacticalUnit*>(object)) {
        unit = tactical->GetWorldUnit();
    }
    if (unit != nullptr) {
        unit->GetPortraitImage(image);
        frame = TextOf(unit->GetMedallionFrame());
    } else if (auto* improvement = dynamic_cast<CImprovement*>(object)) {
        image = ImprovementMedallion(*improvement);
        frame = STANDARD_FRAME;
    } else if (auto* hut = dynamic_cast<CGoodieHut*>(object)) {
        // The type is released at the end of this branch, so its names are copied into strings
        // that last until LoadLayers.
        SmartPtr<CGoodieHutType> type;
        type.Attach(hut->GetGoodieHutType());
        if (type) {
            image = TextOf(type->GetMedallionImage());
            frame = TextOf(type->GetMedallionBorderImage());
        }
    } else if (auto* location = dynamic_cast<CQuestLocation*>(object)) {
        image = TextOf(location->GetMedallionImage());
        frame = TextOf(location->GetMedallionBorderImage());
    } else if (auto* hoard = dynamic_cast<CResourceHoard*>(object)) {
        image = hoard->GetMedallionImage();
        frame = hoard->GetMedallionBorderImage();
    }
    LoadLayers(image.c_str(), frame.c_str());
}

void CMedallionBox::SetUnitType(CUnitType* type, int32_t player)
{
    if (type == nullptr) {
        ClearImage();
        return;
    }
    std::string image;
    // The picture and the background below use the same medallion kind, so that the two belong
    // together.
    type->GetPortraitImage(image, player, 0, UNIT_MEDALLION_KIND);
    LoadLayers(image.c_str(), type->GetMedallionBackImage(UNIT_MEDALLION_KIND));
}

void CMedallionBox::SetDynastyMember(const CDynastyMember* member)
{
    if (member == nullptr) {
        ClearImage();
        return;
    }
    std::string image;
    member->GetPortraitImage(image);
    // Dynasty members share the frame of the technologies.
    LoadLayers(image.c_str(), TECHNOLOGY_FRAME);
}

HRESULT CMedallionBox::InitializeEffect()
{
    // Works on the same record as the task, so a success here lets the task finish at its next
    // pass. E_FAIL covers both an effect not loaded yet and a broken one.
    return m_EffectLookup->LookUp(m_Effect.Get()) == CMedallionEffectLookup::EState::Ready ? S_OK : E_FAIL;
}

// Tells whether something the medallion needs is still on its way. Things that are absent or have
// failed for good do not count, or a caller waiting for the box would never finish.
bool CMedallionBox::HasPendingPainterWork() const
{
    if (MWin::HasPendingPainterWork()) {
        return true;
    }
    // Asked after the base, so a hidden box still reports the base's pending work but none for its
    // own layers.
    if (IsHidden(false)) {
        return false;
    }
    // Broken does not count as pending. Without an effect no lookup is ever queued, so there is
    // nothing to wait for either.
    if (m_Effect && m_EffectLookup->GetState() == CMedallionEffectLookup::EState::Waiting) {
        return true;
    }
    // A null layer is one the medallion does not have; only a texture that exists and is not
    // loaded yet is waited for.
    for (const CTextureWrapper* texture : {m_Image.Get(), m_Frame.Get(), m_Mask.Get()}) {
        if (texture != nullptr && !texture->IsLoaded()) {
            return true;
        }
    }
    if (m_VertexBuffer && !m_VertexBuffer->IsLoaded()) {
        return true;
    }
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetMedallionBoxInputLayout());
    return layout && !layout->IsLoaded();
}

bool CMedallionBox::IsEffectReady() const
{
    return m_EffectLookup->GetState() == CMedallionEffectLookup::EState::Ready;
}

void CMedallionBox::FillVertexBuffer()
{
    const platform::RECT& rect = GetScreenRect();
    CDrawManager* drawManager = GetDrawManager();
    // An empty or inverted rectangle uploads nothing, so the buffer keeps the corners of the last
    // valid one.
    if (!m_VertexBuffer || drawManager == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    const float left = float(rect.left);
    const float top = float(rect.top);
    const float right = float(rect.right);
    const float bottom = float(rect.bottom);
    // A strip: left top, left bottom, right top, right bottom; the three
    // layers cover the quad alike.
    const float corners[MEDALLION_BOX_VERTEX_COUNT][4] = {
        {left, top, 0.0f, 0.0f}, {left, bottom, 0.0f, 1.0f}, {right, top, 1.0f, 0.0f}, {right, bottom, 1.0f, 1.0f}};
    SMedallionBoxVertex quad[MEDALLION_BOX_VERTEX_COUNT];
    // A rectangle from (100, 50) to (164, 114) gives positions (100, 50), (100, 114), (164, 50)
    // and (164, 114) with texture coordinates (0, 0), (0, 1), (1, 0) and (1, 1). The whole texture
    // is thus stretched over the box whatever its size.
    for (uint32_t index = 0; index < MEDALLION_BOX_VERTEX_COUNT; ++index) {
        SMedallionBoxVertex& vertex = quad[index];
        vertex.x = corners[index][0];
        vertex.y = corners[index][1];
        vertex.w = 1.0f;
        vertex.imageU = vertex.frameU = vertex.maskU = corners[index][2];
        vertex.imageV = vertex.frameV = vertex.maskV = corners[index][3];
    }
    SmartPtr<CUpdateVertexBufferTask> upload(new (std::nothrow) CUpdateVertexBufferTask(
        quad, sizeof(quad), nullptr, MEDALLION_BOX_VERTEX_COUNT, m_VertexBuffer.Get(), 0, 0));
    if (upload) {
        drawManager->AddTask(upload.Get());
    }
}

// Passes clicks and hovers on to the parent, which decides what they mean. The low 16 bits of the
// message are carried over into the forwarded one; only the code is put in anew.
intptr_t CMedallionBox::OnMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (window == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    // Tested before the codes below, so a disabled box answers mouse messages itself and its
    // parent hears of neither click nor hover.
    if (window->IsDisabled() && IsMouseCode(code)) {
        return 1;
    }
    if (code == MWIN_LEFT_CLICK) {
        // The parent's answer is returned as the box's own, unlike for a hover.
        return NotifyParent(window, MakeMWinMessage(MWIN_LEFT_CLICK, uint16_t(message & 0xFFFFu)), param, data);
    }
    if (code == MWIN_HOVER) {
        // The parent is told of a hover only while tooltips are switched on, but the answer is 1
        // either way.
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(window, MakeMWinMessage(MWIN_HOVER, uint16_t(message & 0xFFFFu)), param, data);
        }
        return 1;
    }
    return 0;
}

CMWinNode* CMedallionBox::MakeNode()
{
    return new (std::nothrow) CMedallionBoxNode();
}

void CMedallionBox::SetNodeTextProperties(CMWinNode* node)
{
    MWin::SetNodeTextProperties(node);
    // A node of another kind, or null, gets only what the base has set.
    auto* medallion = dynamic_cast<CMedallionBoxNode*>(node);
    if (medallion == nullptr) {
        return;
    }
    // The base computed the screen rectangle a moment ago when it had none.
    FillVertexBuffer();
    // The node learns of the box's current layers only here, which is why every setter ends by
    // marking the node dirty.
    medallion->SetTextures(m_Image.Get(), m_Frame.Get(), m_Mask.Get());
    medallion->SetVertexBuffer(m_VertexBuffer.Get());
    medallion->SetEffectHandles(m_EffectLookup->GetHandles());
    m_HandlesHandedOver = IsEffectReady();
    medallion->SetGreyed(IsGreyed());
    medallion->SetTint(m_Tint[0], m_Tint[1], m_Tint[2], m_Tint[3]);
}

void CMedallionBox::LoadLayers(const char* image, const char* frame)
{
    // The old layers go first, so a name that is empty or cannot be loaded leaves that layer blank
    // rather than showing the previous picture.
    m_Image.Reset();
    m_Frame.Reset();
    m_ImageName = TextOf(image);
    m_FrameName = TextOf(frame);
    if (!m_ImageName.empty()) {
        // Attach takes over the reference LoadPicture returns without adding another.
        m_Image.Attach(LoadPicture(m_ImageName));
    }
    if (!m_FrameName.empty()) {
        m_Frame.Attach(LoadPicture(m_FrameName));
    }
    SetNodeDirty();
}

CTextureWrapper* CMedallionBox::LoadPicture(const std::string& name) const
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager == nullptr) {
        return nullptr;
    }
    CTextureWrapper* texture = manager->GetTexture(name.c_str(), true, true, true, -1, false, 0);
    if (texture == nullptr) {
        // Not a file: a portrait rendered under that name, or nothing.
        const uint32_t width = uint32_t(GetWidth() > 0 ? GetWidth() : 1);
        // Both sizes are at least 1: a box not laid out yet asks for a 1 by 1 texture. A negative
        // size cast to unsigned would become huge, -4 turning into 4294967292.
        const uint32_t height = uint32_t(GetHeight() > 0 ? GetHeight() : 1);
        // The texture is asked for at the box's size at this moment; a later resize does not come
        // back here, only another LoadLayers does.
        texture = manager->GetUnmanagedTexture(name.c_str(), width, height, 1, MEDALLION_TEXTURE_FORMAT,
                                               MEDALLION_TEXTURE_USAGE, false, false);
    }
    return texture;
}

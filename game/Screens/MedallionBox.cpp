#include "game/Screens/MedallionBox.h"

#include "engine/BasicGameObject.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/ResourceManager.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The frame of the pictures that come without one of their own.
constexpr const char* MEDALLION_STANDARD_FRAME = "gfx/medallions/medallion_frame_17.png";
// The unit types' medallion kind that the screens show.
constexpr int32_t MEDALLION_UNIT_KIND = 1;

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
    art.Attach(type->GetArtSubPack(improvement.GetArtStyle().c_str()));
    const CMedallionList* medallions = art ? art->GetMedallions() : nullptr;
    if (medallions == nullptr) {
        return "";
    }
    const CWorld* world = GetWorld();
    const int32_t environment =
        world != nullptr ? world->GetTileEnvironmentOrBarren(improvement.GetTileX(), improvement.GetTileY()) : 0;
    const char* picture = medallions->GetMedallionForEnvironment(environment);
    return picture != nullptr ? picture : "";
}
// A picture the file map does not know is left out with a warning: a
// painter waiting for a file that never loads would keep every texture of
// the window from being drawn.
void SetMedallionLayer(classEFFrame* layer, const char* name, std::string& stored)
{
    stored = name != nullptr ? name : "";
    if (layer == nullptr) {
        return;
    }
    const char* path = stored.empty() ? nullptr : FindResourceFilePath(stored.c_str());
    if (!stored.empty() && path == nullptr) {
        EchoDebugMessage("WARNING: CMedallionBox: picture '%s' not found, the medallion leaves it out",
                         stored.c_str());
    }
    layer->SetPictureFile(path);
}
} // namespace

CMedallionBox::CMedallionBox(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MedallionBox");
    SetPosition(0, 0);
    // Its pictures are its own children: it needs no layout to show.
    SetHasLayout(true);
    SetControlsReady(true);
    // An edit field window is born hidden and waits for its screen to show
    // it; nothing ever shows a box inside a screen or a list row, so it
    // starts visible (the flag cleared directly: Show would register key
    // maps and refresh a window still being built). A layout record marked
    // hidden still hides it afterwards.
    ClearFlags(FLAG_HIDDEN);
    m_Image = new (std::nothrow) classEFFrame(this);
    m_Frame = new (std::nothrow) classEFFrame(this);
    // Made by code, not by a layout: each picture needs a painter of its own
    // to load and draw its file.
    for (classEFFrame* layer : {m_Image, m_Frame}) {
        if (layer != nullptr) {
            layer->SetName(layer == m_Image ? "MedallionBoxImage" : "MedallionBoxFrame");
            layer->SetMouseTransparent(true);
            SmartPtr<CTexturePainter> painter(new (std::nothrow) CTexturePainter());
            if (painter) {
                painter->SetName(layer->GetName().c_str());
                layer->SetPainter(painter.Get());
            }
        }
    }
}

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

void CMedallionBox::ClearImage()
{
    SetMedallionLayer(m_Image, nullptr, m_ImageName);
    SetMedallionLayer(m_Frame, nullptr, m_FrameName);
    SetNodeDirty();
}

void CMedallionBox::SetImageAndFrame(const char* image, const char* frame)
{
    FitLayers();
    SetMedallionLayer(m_Image, image, m_ImageName);
    SetMedallionLayer(m_Frame, frame, m_FrameName);
    SetNodeDirty();
}

void CMedallionBox::FitLayers()
{
    for (classEFFrame* layer : {m_Image, m_Frame}) {
        if (layer != nullptr) {
            layer->SetPositionAndSize(GetWidth(), GetHeight(), 0, 0, true);
        }
    }
}

void CMedallionBox::SetUnit(CBasicGameObject* object)
{
    // Held for the call: the picture lookups may reach the object's type.
    SmartPtr<CBasicGameObject> hold(object);
    std::string image;
    std::string frame;
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (auto* tactical = dynamic_cast<CTacticalUnit*>(object)) {
        unit = tactical->GetWorldUnit();
    }
    if (unit != nullptr) {
        // Waits for: CPortraitGenerator (the unit's own portrait and its frame by rank)
        if (const CUnitType* type = unit->GetUnitType()) {
            const char* picture = type->GetMedallionImage(MEDALLION_UNIT_KIND);
            image = picture != nullptr ? picture : "";
            frame = type->GetMedallionBackImage(MEDALLION_UNIT_KIND);
        }
    } else if (auto* improvement = dynamic_cast<CImprovement*>(object)) {
        image = ImprovementMedallion(*improvement);
        frame = MEDALLION_STANDARD_FRAME;
    } else if (auto* hut = dynamic_cast<CGoodieHut*>(object)) {
        SmartPtr<CGoodieHutType> type;
        type.Attach(hut->GetGoodieHutType());
        if (type) {
            image = type->GetMedallionImage();
            frame = type->GetMedallionBorderImage();
        }
    } else if (auto* location = dynamic_cast<CQuestLocation*>(object)) {
        image = location->GetMedallionImage();
        frame = location->GetMedallionBorderImage();
    } else if (auto* hoard = dynamic_cast<CResourceHoard*>(object)) {
        image = hoard->GetMedallionImage();
        frame = hoard->GetMedallionBorderImage();
    }
    if (image.empty()) {
        ClearImage();
        return;
    }
    SetImageAndFrame(image.c_str(), frame.empty() ? nullptr : frame.c_str());
}

void CMedallionBox::SetMedallion(const CLogoType* logo)
{
    if (logo == nullptr) {
        ClearImage();
        return;
    }
    SetImageAndFrame(logo->GetMainLogo().c_str(), logo->GetBorder().c_str());
}

// The creator's way to a saved sovereign: named from the name field, posed
// in the card editor, then made unique, written to the user's "Units"
// folder and made known to the game. A sovereign whose file cannot be
// written is not made known nor chosen: the next start reads only what was
// written, and the player is told, with the creator still open on it.
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/StringUtils.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData_CreateSovereignWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/PlayerSettings.h"
#include "game/World/World.h"

#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* CREATE_SOVEREIGN_PREFS_SECTION = "RaceSetup";
constexpr const char* CREATE_SOVEREIGN_PREFS_KEY = "LastSovereign";

// The gear a saved sovereign is created with rather than wearing as its
// look: not hair, not clothes, no face slot.
bool IsCreateSovereignGear(const CGameItemType& item)
{
    return !item.IsHair() && !item.IsClothes() && !item.HasSlotType(ITEM_SLOT_FACE);
}

// The gear moved from the worn equipment to the items the sovereign is
// created with, and put back when the save fails: the creator goes on with
// the sovereign as it was.
struct SCreateSovereignGearMove
{
    std::vector<SmartPtr<CGameItemType>> moved;
    std::vector<SmartPtr<CGameItemType>> added;   // not on the created-with list before

    void Apply(CUnitType& type)
    {
        for (int32_t index = 0; index < type.GetEquipmentCount(); ++index) {
            SmartPtr<CGameItemType> item;
            item.Attach(type.GetEquipmentByIndex(index));
            if (item && IsCreateSovereignGear(*item)) {
                moved.push_back(item);
            }
        }
        for (const SmartPtr<CGameItemType>& item : moved) {
            type.RemoveEquipment(item.Get());
            bool held = false;
            for (int32_t index = 0; index < type.GetAutoCreateEquipmentCount() && !held; ++index) {
                SmartPtr<CGameItemType> listed;
                listed.Attach(type.GetAutoCreateEquipmentByIndex(index));
                held = listed.Get() == item.Get();
            }
            if (!held) {
                type.AddAutoCreateEquipment(item.Get());
                added.push_back(item);
            }
        }
    }

    void PutBack(CUnitType& type) const
    {
        for (const SmartPtr<CGameItemType>& item : added) {
            type.RemoveAutoCreateEquipment(item.Get());
        }
        for (const SmartPtr<CGameItemType>& item : moved) {
            type.AddEquipment(item.Get());
        }
    }
};
} // namespace

int32_t CCreateSovereignWnd::FinishNaming()
{
    CUnitType* type = m_UnitType.Get();
    // Over budget nothing is finished (Next and Save are greyed then too).
    if (type == nullptr || m_PointsRemaining < 0) {
        return 0;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        // An empty name is allowed: the unique suffix alone names the type.
        const std::string name = GetNameText();
        type->SetInternalName(name.c_str(), 1);
        type->SetDisplayName(name.c_str());
        type->SetUnitDisplayName(name.c_str());
        type->SetUserDesigned(1);
        if (const CWorld* world = GetWorld()) {
            type->SetUnitTypeVersion(world->UnitDesignVersion);
        }
    }
    type->SetField("HasEssence", "1");
    CCreateSovereignBackstorySubWnd* page = g_pCreateSovereignBackstorySubWnd;
    if (page == nullptr || page->CommitText() == 0) {
        PickDefaultDescription();
    }
    return 1;
}

void CCreateSovereignWnd::OpenCardEditor(const char* /*picture*/, CUnitType* type)
{
    // The card editor picks the card's own picture: the payload carries none.
    CInfoCardSaveWnd* editor = GetInfoCardSaveWnd();
    if (editor == nullptr || type == nullptr) {
        return;
    }
    SmartPtr<CInfoCardSaveWndMessageData_CreateSovereignWnd> payload(
        new (std::nothrow) CInfoCardSaveWndMessageData_CreateSovereignWnd(type));
    if (!payload) {
        return;
    }
    editor->SetMessageData(payload.Get());
    editor->BringToFront(true);
    editor->Show();
}

int32_t CCreateSovereignWnd::CompleteSave(CUnitType* type, const std::string& userFolder)
{
    if (type == nullptr) {
        return 0;
    }
    std::string name = type->GetInternalName();
    AppendUniqueSuffix(name);
    type->SetInternalName(name.c_str(), 1);
    if (m_UnitType.Get() != type) {
        // The creator let go of it meanwhile: nothing to save.
        OpenChooseSovereign(name.c_str());
        Hide();
        return 0;
    }
    if (SaveSovereignUnitType(userFolder) == 0) {
        return 0;
    }
    CGameContext& context = GetShellGameContext();
    SmartPtr<CGameSettings> settings(context.GetGameSettings());
    if (settings) {
        SmartPtr<CPlayerSettings> first;
        first.Attach(settings->GetLocalPlayerSettings());
        if (first) {
            first->SetSovereign(name.c_str());
        }
    }
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetString(CREATE_SOVEREIGN_PREFS_SECTION, CREATE_SOVEREIGN_PREFS_KEY, name.c_str());
    }
    OpenChooseSovereign(name.c_str());
    Hide();
    return 1;
}

std::string CCreateSovereignWnd::GetSovereignFilePath(const std::string& userFolder, const std::string& internalName)
{
    if (userFolder.empty()) {
        return std::string();
    }
    return CUnitType::MakeDesignFilePath(userFolder.c_str(), internalName.c_str());
}

int32_t CCreateSovereignWnd::SaveSovereignUnitType(const std::string& userFolder)
{
    CUnitType* type = m_UnitType.Get();
    if (type == nullptr) {
        return 0;
    }
    type->SetField("IsSovereign", "1");
    ApplyDescriptionTags(0);
    SCreateSovereignGearMove gear;
    gear.Apply(*type);

    const std::string path = GetSovereignFilePath(userFolder, type->GetInternalName());
    SmartPtr<CUnitType> existing;
    existing.Attach(FindUnitTypeByName(type->GetInternalName()));
    std::error_code error;
    // Never over an existing file nor a listed type: another sovereign's
    // file of the same name stays that sovereign's.
    const bool taken = existing || (!path.empty() && std::filesystem::exists(path, error));
    if (path.empty() || taken || FAILED(type->WriteDesignFile(userFolder.c_str(), type->GetInternalName(), 0))) {
        EchoDebugMessage("WARNING: Failed to create xml file for new unit type %s", type->GetInternalName());
        gear.PutBack(*type);
        ShowSaveFailure(path.empty() ? userFolder.c_str() : path.c_str());
        return 0;
    }
    // Registered types live while listed, as the registry's other types.
    type->SetKeepAlive(1);
    if (ShareNewUnitType(type) == 0) {
        type->SetKeepAlive(0);
        // Known to no one, its file goes too: the next start must not bring
        // back a sovereign this run refused.
        EchoDebugMessage("WARNING: CCreateSovereignWnd: sovereign %s not saved: it could not be made known to the game",
                         type->GetInternalName());
        std::filesystem::remove(path, error);
        gear.PutBack(*type);
        ShowSaveFailure(path.c_str());
        return 0;
    }
    return 1;
}

void CCreateSovereignWnd::ShowSaveFailure(const char* path)
{
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    box->SetTitle(GetString("SaveFailedTitle", 0, 0));
    const std::string text =
        FormatScreenTextOrBare("CCreateSovereignWnd: SaveFailedText", GetString("SaveFailedText", 0, 0),
                               {SFormatArg::Text(path != nullptr ? path : "")});
    box->SetMessageText(text.c_str());
    QueueGamePopup(POPUP_MESSAGE_BOX, box.Get(), true);
}

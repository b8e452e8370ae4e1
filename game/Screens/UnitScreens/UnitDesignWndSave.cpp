// The design page's way to a saved design: the card editor opened for the
// design, the typed name made the design's, and the design written to its
// file and made known. A design that cannot be written is not made known:
// the next start reads only what was written, and a design this machine
// trains must be one it can read again.
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData_UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Shell/GameStart.h"
#include "game/World/World.h"

#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// The text cut to at most maxBytes without splitting a UTF-8 sequence:
// the cut goes back to the start of the character it would split.
std::string CutAtCharacter(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) {
        --cut;
    }
    return text.substr(0, cut);
}

// What a design held before its rules were prepared for saving: put back
// when the save fails, so the page goes on with the design as it was.
struct SDesignLoadout
{
    std::vector<SmartPtr<CGameItemType>> items;
    std::vector<SmartPtr<CEquipmentUpgradeDef>> rules;

    void Take(const CUnitType& design)
    {
        for (int32_t index = 0; index < design.GetEquipmentCount(); ++index) {
            SmartPtr<CGameItemType> item;
            item.Attach(design.GetEquipmentByIndex(index));
            items.push_back(item);
        }
        for (CEquipmentUpgradeDef* rule : design.GetEquipmentUpgrades()) {
            rules.emplace_back(rule);
        }
    }

    void PutBack(CUnitType& design) const
    {
        while (design.GetEquipmentCount() > 0) {
            SmartPtr<CGameItemType> last;
            last.Attach(design.GetEquipmentByIndex(design.GetEquipmentCount() - 1));
            const int32_t count = design.GetEquipmentCount();
            design.RemoveEquipment(last.Get());
            if (design.GetEquipmentCount() == count) {
                break;   // an entry RemoveEquipment does not take: nothing more to empty safely
            }
        }
        design.ClearEquipmentUpgrades();
        for (const SmartPtr<CGameItemType>& item : items) {
            design.AddEquipment(item.Get());
        }
        for (const SmartPtr<CEquipmentUpgradeDef>& rule : rules) {
            design.AddEquipmentUpgrade(rule.Get());
        }
    }
};
} // namespace

void CUnitDesignWnd::OnSavePressed()
{
    CUnitType* design = GetDesign();
    if (design == nullptr) {
        return;
    }
    if (design->GetQuote().empty()) {
        const CWorld* world = GetWorld();
        design->GenerateNameAndQuote(m_PreviewUnit.Get(), world != nullptr ? world->GetLocalPlayer() : nullptr);
    }
    OpenCardEditor();
}

void CUnitDesignWnd::OpenCardEditor()
{
    CInfoCardSaveWnd* editor = GetInfoCardSaveWnd();
    if (editor == nullptr || GetDesign() == nullptr) {
        return;
    }
    SmartPtr<CInfoCardSaveWndMessageData_UnitDesignWnd> payload(
        new (std::nothrow) CInfoCardSaveWndMessageData_UnitDesignWnd(GetPlayer(), GetDesign()));
    if (!payload) {
        return;
    }
    editor->SetMessageData(payload.Get());
    editor->BringToFront(true);
    editor->Show();
}

int32_t CUnitDesignWnd::ApplyChosenName(const char* name)
{
    CUnitType* design = GetDesign();
    if (design == nullptr) {
        return 0;
    }
    const std::string typed = name != nullptr ? name : "";
    design->SetInternalName(CutAtCharacter(typed, MAX_DESIGN_NAME_BYTES).c_str(), 1);
    design->SetDisplayName(typed.c_str());
    return 1;
}

int32_t CUnitDesignWnd::MakeInternalNameUnique()
{
    CUnitType* design = GetDesign();
    if (design == nullptr) {
        return 0;
    }
    std::string name = design->GetInternalName();
    AppendUniqueSuffix(name);
    design->SetInternalName(name.c_str(), 1);
    return 1;
}

int32_t CUnitDesignWnd::SaveDesign(const std::string& userFolder)
{
    CUnitType* design = GetDesign();
    if (design == nullptr) {
        return 0;
    }
    design->SetUserDesigned(1);
    if (const CWorld* world = GetWorld()) {
        design->SetUnitTypeVersion(world->UnitDesignVersion);
    }
    SDesignLoadout before;
    before.Take(*design);
    m_Rules.PrepareUpgradesForSave();

    const std::string path = userFolder.empty()
                                 ? std::string()
                                 : CUnitType::MakeDesignFilePath(userFolder.c_str(), design->GetInternalName());
    SmartPtr<CUnitType> existing;
    existing.Attach(FindUnitTypeByName(design->GetInternalName()));
    std::error_code error;
    const bool taken = existing || (!path.empty() && std::filesystem::exists(path, error));
    if (path.empty() || taken ||
        FAILED(design->WriteDesignFile(userFolder.c_str(), design->GetInternalName(), 0))) {
        EchoDebugMessage("ERROR: Failed to create xml file for new unit type %s (%s): the design is not saved",
                         design->GetInternalName(), path.empty() ? "no user folder" : path.c_str());
        before.PutBack(*design);
        ShowSaveFailure(path.empty() ? userFolder.c_str() : path.c_str());
        return 0;
    }
    // Registered types live while listed, as the registry's other types.
    design->SetKeepAlive(1);
    if (ShareNewUnitType(design) == 0) {
        design->SetKeepAlive(0);
        // Not registered (a networked send failed): its file goes too, so
        // that the next start does not bring back a design no one has.
        EchoDebugMessage("ERROR: CUnitDesignWnd: design %s not saved: it could not be made known to the game",
                         design->GetInternalName());
        std::filesystem::remove(path, error);
        before.PutBack(*design);
        ShowSaveFailure(path.c_str());
        return 0;
    }
    return 1;
}

void CUnitDesignWnd::ShowSaveFailure(const char* path)
{
    m_Rules.UpdateRowAvailability();
    SyncRows();
    RefreshDesignStats();
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    box->SetTitle(GetString("SaveFailedTitle", 0, 0));
    const std::string text = FormatScreenTextOrBare("CUnitDesignWnd: SaveFailedText", GetString("SaveFailedText", 0, 0),
                                                    {SFormatArg::Text(path != nullptr ? path : "")});
    box->SetMessageText(text.c_str());
    QueueGamePopup(POPUP_MESSAGE_BOX, box.Get(), true);
}

void CUnitDesignWnd::ReturnToDesignsList(const CUnitType* saved)
{
    Hide();
    if (CUnitDesignsSubWnd* list = GetUnitDesignsSubWnd()) {
        list->Show();
        if (saved != nullptr) {
            list->SelectDesign(saved);
        }
    }
}

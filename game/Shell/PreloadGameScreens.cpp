#include "game/Shell/PreloadGameScreens.h"

#include "engine/GUI/EditFieldWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/PopupWindows.h"
#include "game/Shell/IGameStartScreens.h"

namespace
{
// What follows a window's loading in the list.
enum EPreloadStep
{
    PRELOAD_NONE = 0,
    PRELOAD_INITIALIZE = 1 << 0,   // Initialize after LoadResources
    PRELOAD_TREE = 1 << 1,         // its nested edit-field windows too
    PRELOAD_PUMP = 1 << 2,         // the shell pumps its messages afterwards
    PRELOAD_PROGRESS = 1 << 3,     // the loading bar moves one step afterwards
};

struct SPreloadWindow
{
    const char* className;
    int steps;
};

// In this order: the windows the first turn shows first come first.
constexpr SPreloadWindow PRELOAD_WINDOWS[] = {
    {"CMainGameWnd", PRELOAD_PUMP},
    {"CKingdomWnd", PRELOAD_TREE | PRELOAD_INITIALIZE | PRELOAD_PUMP | PRELOAD_PROGRESS},
    {"CDiplomacyWnd", PRELOAD_PUMP},
    {"CTacticalWnd", PRELOAD_NONE},
    {"CAIMessageWnd", PRELOAD_PUMP},
    {"CChatDialogWnd", PRELOAD_INITIALIZE},
    {"CMainActionsPopupWnd", PRELOAD_INITIALIZE | PRELOAD_PUMP},
    {"CResearchSubWnd", PRELOAD_INITIALIZE},
    {"CUnitDesignsSubWnd", PRELOAD_PUMP},
    {"CRelationsSubWnd", PRELOAD_PROGRESS},
    {"CKingdomReportSubWnd", PRELOAD_NONE},
    {"CFamilyTreeSubWnd", PRELOAD_PUMP},
    {"CKingdomLedgerSubWnd", PRELOAD_NONE},
    {"CInjuryMessageBoxWnd", PRELOAD_NONE},
    {"CBattleInitiationWnd", PRELOAD_NONE},
};

void PreloadIfMissing(classEditFieldWin& window)
{
    if (window.PollResources() == 0) {
        window.LoadResources();
    }
}
} // namespace

void LoadWindowTreeResources(MWin* window)
{
    auto* editField = dynamic_cast<classEditFieldWin*>(window);
    if (editField == nullptr) {
        return;
    }
    PreloadIfMissing(*editField);
    for (uint32_t i = 0; i < window->GetChildCount(); ++i) {
        MWin* child = window->GetChildAt(i);
        if (child != nullptr && child->GetControlType() == MWin::TYPE_EDIT_FIELD) {
            LoadWindowTreeResources(child);
        }
    }
}

void PreloadGameScreens()
{
    CBasicGameShell* shell = GetBasicGameShell();
    for (const SPreloadWindow& entry : PRELOAD_WINDOWS) {
        auto* window = dynamic_cast<classEditFieldWin*>(FindPopupWindow(entry.className));
        if (window != nullptr && window->PollResources() == 0) {
            if ((entry.steps & PRELOAD_TREE) != 0) {
                LoadWindowTreeResources(window);
            } else {
                window->LoadResources();
            }
            if ((entry.steps & PRELOAD_INITIALIZE) != 0) {
                window->Initialize();
            }
        }
        // The pumps and the bar's steps keep their places whether the
        // window exists or not: the bar ends at the same step in every run.
        if ((entry.steps & PRELOAD_PUMP) != 0 && shell != nullptr) {
            shell->PumpMessages();
        }
        if ((entry.steps & PRELOAD_PROGRESS) != 0) {
            GetGameStartScreens().AdvanceLoadingScreen(1);
        }
    }
}

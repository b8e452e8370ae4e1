/*
 * Builds a list row that shows only a title: the constructor registers the control names, loads
 * the layout and sizes the row to its background, after which SetText and GetTitle work on the
 * title control and cope with its absence.
 */
#include "game/Screens/UnitScreens/UnitDesignCategoryEntryWnd.h"

namespace
{
// The order must follow EControl, because the constructor registers each name under its index;
// entry 1 is the title that SetText writes to.
constexpr const char* CATEGORY_CONTROL_NAMES[CUnitDesignCategoryEntryWnd::CONTROL_COUNT] = {
    "Unit_Design_Catagory_Entry_Back", "Unit_Design_Sovereign_Catagory_Entry_Title"};
} // namespace

const char* const* CUnitDesignCategoryEntryWnd::GetControlNames()
{
    return CATEGORY_CONTROL_NAMES;
}

CUnitDesignCategoryEntryWnd::CUnitDesignCategoryEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CATEGORY_CONTROL_NAMES[index], index);
    }
    // A header whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CUnitDesignCategoryEntryWnd", CATEGORY_CONTROL_NAMES, CONTROL_COUNT);
    // Without a background control the row keeps the size it got from its base class.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

CUnitDesignCategoryEntryWnd::~CUnitDesignCategoryEntryWnd() = default;

void CUnitDesignCategoryEntryWnd::SetText(const char* text)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

const char* CUnitDesignCategoryEntryWnd::GetTitle() const
{
    const char* title = GetControl(CONTROL_TITLE) != nullptr ? GetStaticText(CONTROL_TITLE) : nullptr;
    return title != nullptr ? title : "";
}

intptr_t CUnitDesignCategoryEntryWnd::HandleMessage(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/,
                                                    uintptr_t /*data*/)
{
    return 0;
}

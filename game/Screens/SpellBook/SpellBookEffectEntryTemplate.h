#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCity;
class CCoreRefCount;
class CCustomListBox;

// A detail row of the spell book and the lore book: an image, a title, a
// value text and a tooltip, optionally standing for a data object (a
// definition the lore book links to) or a tooltip object. The subclasses
// differ only in their layout archive, their four control names and whether
// the value is a formatted text that sizes itself (GetLayoutFile and the
// name getters); this class alone has no layout and builds an empty row.
//
// Selectable exactly when enabled and holding a data object or a tooltip
// object, so the spell book's details rows (which hold neither) are never
// selected.
//
// Ownership: the list owns the row; the row holds one reference to each of
// its data and tooltip objects. Threads: main thread.
class CSpellBookEffectEntryTemplate : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1; // picture frame
    static constexpr uint32_t CONTROL_TITLE = 2; // static text
    static constexpr uint32_t CONTROL_VALUE = 3; // static text, or formatted text when flagged
    static constexpr const char* WINDOW_NAME = "SpellBookEffectEntry";
    // The data kind a tooltip object takes when it replaced the data object.
    static constexpr int32_t DATA_KIND_TOOLTIP = 3;
    // The lore book's link kinds: what a click on the row opens (a city's
    // page, a city's resource page, an object's or a definition's page).
    static constexpr int32_t LINK_KIND_CITY = 3;
    static constexpr int32_t LINK_KIND_CITY_RESOURCE = 4;
    static constexpr int32_t LINK_KIND_OBJECT = 6;

    // Empty: everything null or 0, kind 0; a subclass sets its flag and
    // calls Setup.
    explicit CSpellBookEffectEntryTemplate(CCustomListBox* list);
    ~CSpellBookEffectEntryTemplate() override;

    // Loads the class's layout, takes the background's size, then picture,
    // title, value and (when given) the tooltip text on the background with
    // the image mouse-transparent so that hovering the image shows it. Any
    // text may be null (as empty). A layout that does not load leaves an
    // empty row ("WARNING: " line).
    virtual void Setup(CCustomListBox* list, const char* imageFile, const char* title, const char* valueText,
                       const char* toolTipText, uint32_t userValue);
    virtual void SetTitle(const char* text);
    virtual void SetPicture(const char* imageFile);
    // With the formatted-value flag the value sizes itself up to the list's
    // base height and a taller value grows the row (width and position
    // kept); without it the value is a static text that clips.
    virtual void SetValueText(const char* text);
    // Null or empty changes nothing; else on the title and the image.
    virtual void SetTextToolTip(const char* text);
    // Null changes nothing; else the value control's record.
    virtual void SetValueToolTipData(CToolTipData* record);
    virtual void SetEnabled(bool enabled);
    // The value given at setup (not the window's own user value, which the
    // lists read for wheel scrolling).
    virtual uint32_t GetRowUserValue() const { return m_UserValue; }
    // Drops the old data and tooltip objects, keeps the new object (may be
    // null) and its kind.
    virtual void SetDataObject(CCoreRefCount* object, int32_t kind);
    // With dropData the data object goes and the kind becomes 3; the old
    // tooltip object is replaced in any case.
    virtual void SetToolTipDataObject(CCoreRefCount* object, bool dropData);
    virtual int32_t GetDataKind() const { return m_DataKind; }
    // A new reference for the caller to release; null when none.
    virtual CCoreRefCount* GetDataObject() const;
    virtual CCoreRefCount* GetToolTipDataObject() const;
    virtual bool IsEnabled() const { return !m_Disabled; }

    // The lore book's links: a game object or definition with its kind (the
    // previous object released), and the city a city or city-resource link
    // opens; with cityLink the linked object goes and the kind becomes 3.
    void SetLink(CCoreRefCount* object, int32_t kind) { SetDataObject(object, kind); }
    void SetLinkCity(CCity* city, bool cityLink);
    int32_t GetLinkKind() const { return m_DataKind; }
    // A new reference for the caller to release; null when none.
    CCity* GetLinkCity() const;
    // Enabled and of a kind the book opens, with what that kind needs.
    bool IsLinkEnabled() const;
    // The class's answers; "" here.
    virtual const char* GetLayoutFile() const { return ""; }
    virtual const char* GetBackControlName() const { return ""; }
    virtual const char* GetImageControlName() const { return ""; }
    virtual const char* GetTitleControlName() const { return ""; }
    virtual const char* GetValueControlName() const { return ""; }
    virtual void UpdateSelectable();

    bool HasFormattedValue() const { return m_FormattedValue != 0; }

protected:
    // Set by a subclass constructor before it calls Setup.
    int32_t m_FormattedValue = 0;

private:
    uint32_t m_UserValue = 0;
    SmartPtr<CCoreRefCount> m_DataObject;
    SmartPtr<CCoreRefCount> m_ToolTipObject;
    SmartPtr<CCoreRefCount> m_LinkCity;   // a CCity
    int32_t m_DataKind = 0;
    int32_t m_Disabled = 0;
};

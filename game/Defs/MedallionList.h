#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

class CXMLFileCreator;

// The pictures a definition is shown with as a medallion (XML element
// "Medallions", type id 65, a child of resource types and other placeable
// definitions): one medallion and one border picture per environment, with
// a catch-all slot ("All") and a default slot.
//
// Threads: filled by one loading thread, then read only.
class CMedallionList : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Medallions";
    static constexpr int32_t TYPE_ID = 65;
    static constexpr int32_t SLOT_COUNT = 8;
    static constexpr int32_t SLOT_ALL = 0;
    static constexpr int32_t SLOT_DEFAULT = 1;
    static constexpr const char* DEFAULT_BORDER = "gfx/Medallions/Medallion_Frame_17.png";

    CMedallionList();
    ~CMedallionList() override;

    // The base form; int32 8, then per medallion slot its set flag and, when
    // set, its picture; the same for the borders. Load resets first; 1 when
    // read whole. A slot count above 8 comes from a damaged record: the
    // slots beyond 8 are read and skipped with a "WARNING: " line. 0 for a
    // negative count and a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName" and the slot tags ("All" .. "Arctic", "Border_All" ..
    // "Border_Arctic"), any letter case; an empty text unsets the slot.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // Medallions empty and unset; borders DEFAULT_BORDER and set.
    void Reset();
    // Slots outside 0..7 are ignored.
    void SetMedallion(int32_t slot, const char* picture);
    void SetBorder(int32_t slot, const char* picture);
    // The slot's picture when set, else the default slot's.
    const char* GetMedallion(int32_t slot) const;
    const char* GetBorder(int32_t slot) const;
    // Environment codes: 0 barren, 1 dead, 2 grassland; the "All" slot
    // first when set; any other code the default slot.
    const char* GetMedallionForEnvironment(int32_t environment) const;
    const char* GetBorderForEnvironment(int32_t environment) const;

    // An element "Medallions" with "InternalName" and one child per set
    // medallion slot, in slot order, then one per set border slot whose
    // picture is not DEFAULT_BORDER ("Border_<slot>").
    void WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const;

private:
    // A slot's picture is its own text, or a fixed text that needs no copy:
    // every reset slot holds the default border, and most definitions keep
    // it, so a new list makes no string of its own.
    struct SSlot
    {
        std::string picture;
        const char* fixed = nullptr;
        int32_t set = 0;

        const char* GetPicture() const { return fixed != nullptr ? fixed : picture.c_str(); }
        void SetText(std::string_view text)
        {
            picture.assign(text);
            fixed = nullptr;
        }
    };

    static int ReadSlots(CSaveArchive* archive, SSlot* slots, const char* what, const char* name);
    static const char* PickForEnvironment(const SSlot* slots, int32_t environment);

    SSlot m_Medallions[SLOT_COUNT];
    SSlot m_Borders[SLOT_COUNT];
};

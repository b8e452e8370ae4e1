#include "game/Defs/ImprovementTypeSeams.h"

#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/IImprovementTypes.h"

#include <atomic>
#include <cstring>

namespace
{
// A found type with the registry's reference borrowed for one answer;
// releases its own on the way out.
class CFoundType
{
public:
    explicit CFoundType(const char* name) : m_Type(FindImprovementTypeByName(name)) {}
    ~CFoundType()
    {
        if (m_Type != nullptr) {
            m_Type->Release();
        }
    }
    CFoundType(const CFoundType&) = delete;
    CFoundType& operator=(const CFoundType&) = delete;

    const CImprovementType* Get() const { return m_Type; }

private:
    CImprovementType* m_Type;
};

const char* NonEmpty(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

class CImprovementTypeAnswers : public IImprovementTypes
{
public:
    bool HasType(const char* internalName) const override { return CFoundType(internalName).Get() != nullptr; }

    const char* GetTypeText(const char* internalName, const char* fieldName) const override
    {
        CFoundType found(internalName);
        const CImprovementType* type = found.Get();
        if (type == nullptr || fieldName == nullptr) {
            return nullptr;
        }
        // The registry keeps the type alive; the text is borrowed from it.
        if (std::strcmp(fieldName, "DisplayName") == 0) {
            return NonEmpty(type->GetDisplayName());
        }
        if (std::strcmp(fieldName, "AIName") == 0) {
            return NonEmpty(type->GetAIName());
        }
        if (std::strcmp(fieldName, "Description") == 0) {
            return NonEmpty(type->GetDescription());
        }
        if (std::strcmp(fieldName, "Quote") == 0) {
            return NonEmpty(type->GetQuote());
        }
        if (std::strcmp(fieldName, "SpecialType") == 0) {
            return NonEmpty(type->GetSpecialType());
        }
        if (std::strcmp(fieldName, "SpecialBuildingType") == 0) {
            return NonEmpty(type->GetSpecialBuildingType());
        }
        if (std::strcmp(fieldName, "ArtDef") == 0) {
            return NonEmpty(type->GetArtDef());
        }
        return nullptr;
    }

    double GetTypeValue(const char* internalName, const char* fieldName, double defaultValue) const override
    {
        CFoundType found(internalName);
        double value = defaultValue;
        if (found.Get() != nullptr && found.Get()->FindNumericField(fieldName, &value)) {
            return value;
        }
        return defaultValue;
    }

    uint32_t GetTileDesignQuarters(const char* internalName) const override
    {
        CFoundType found(internalName);
        return found.Get() != nullptr ? GetImprovementTypeArt().GetTileDesignQuarters(*found.Get()) : 0;
    }

    bool ClaimsNoTiles(const char* internalName) const override
    {
        CFoundType found(internalName);
        return found.Get() != nullptr && GetImprovementTypeArt().ClaimsNoTiles(*found.Get());
    }

    bool WantsPlantingEffect(const char* internalName) const override
    {
        CFoundType found(internalName);
        return found.Get() != nullptr && GetImprovementTypeArt().WantsPlantingEffect(*found.Get());
    }
};

CImprovementTypeAnswers g_Answers;
IImprovementTypeArt g_DefaultArt;
std::atomic<IImprovementTypeArt*> g_Art{nullptr};
} // namespace

uint32_t IImprovementTypeArt::GetTileDesignQuarters(const CImprovementType& /*type*/) const
{
    return 15;
}

bool IImprovementTypeArt::ClaimsNoTiles(const CImprovementType& /*type*/) const
{
    return false;
}

bool IImprovementTypeArt::WantsPlantingEffect(const CImprovementType& /*type*/) const
{
    return false;
}

void SetImprovementTypeArt(IImprovementTypeArt* art)
{
    g_Art = art;
}

const IImprovementTypeArt& GetImprovementTypeArt()
{
    IImprovementTypeArt* art = g_Art.load();
    return art != nullptr ? *art : g_DefaultArt;
}

void InstallImprovementTypeSeam()
{
    SetImprovementTypes(&g_Answers);
}

void UninstallImprovementTypeSeam()
{
    SetImprovementTypes(nullptr);
}

/*
 * Keeps two lists of unit texture defs, one for skins and one for eyes, and runs both with the
 * same templates. SUnitTextureFamily<T> supplies what differs, the list and the log texts, and the
 * public functions at the end only choose T. Defs enter a list by creation or from an archive
 * block; a random pick reads them under the list's lock and hands out one more reference. A block
 * that fails to load is cut off again at the length the list had before. The registry reaches the
 * same operations through a table of calls built per family.
 */
#include "game/Defs/UnitTextureDefLists.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Map/MapImageRandomPicks.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <vector>

namespace
{
// The least a stored def takes: the base form (four texts, three int32),
// three texts, the flag and two counts.
constexpr size_t UNIT_TEXTURE_DEF_MIN_BYTES = 4 * 4 + 3 * 4 + 3 * 4 + 4 + 2 * 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_UNIT_TEXTURE_DEFS = 4096;

// What differs between the two families: their list and the texts of
// their log lines.
template <class T>
struct SUnitTextureFamily;

// The general template is declared without a body, so using an operation with a type that has no
// specialization fails to compile.
template <>
struct SUnitTextureFamily<CUnitSkinTextureDef>
{
    static constexpr const char* OUT_OF_MEMORY = "NewUnitSkinTextureDef FAILED - out of memory";
    static constexpr const char* LOAD_NAME = "LoadUnitSkinTextureDefs";

    static CRefDefList<CUnitSkinTextureDef>& List()
    {
        // Built on first use, so it does not depend on the order in which statics of other source
        // files are set up; the language lets only one thread build it.
        static CRefDefList<CUnitSkinTextureDef> list("ReleaseUnitSkinTextureDefs");
        return list;
    }
};

template <>
struct SUnitTextureFamily<CUnitEyeTextureDef>
{
    static constexpr const char* OUT_OF_MEMORY = "NewUnitEyeTextureDef FAILED - out of memory";
    static constexpr const char* LOAD_NAME = "LoadUnitEyeTextureDefs";

    static CRefDefList<CUnitEyeTextureDef>& List()
    {
        static CRefDefList<CUnitEyeTextureDef> list("ReleaseUnitEyeTextureDefs");
        return list;
    }
};

template <class T>
T* CreateUnitTextureDef(const char* name)
{
    T* def = new (std::nothrow) T();
    if (def == nullptr) {
        EchoDebugMessage("%s", SUnitTextureFamily<T>::OUT_OF_MEMORY);
        return nullptr;
    }
    def->SetKeepAlive(1);
    if (name != nullptr) {
        def->SetInternalName(name, 0);
    }
    // Append accounts for the list's own reference; the AddRef after it is the caller's. Without
    // the second, the caller's release would use up the one the list relies on.
    SUnitTextureFamily<T>::List().Append(def);
    def->AddRef();
    return def;
}

template <class T>
T* PickRandomUnitTextureDef(const char* modelType, int32_t randomUnitKind)
{
    CRefDefList<T>& list = SUnitTextureFamily<T>::List();
    // Held until the AddRef at the end, so the chosen def cannot be dropped from the list before
    // the caller's reference counts.
    std::lock_guard hold(list.GetLock());
    std::vector<T*> fitting;
    std::vector<int32_t> weights;
    for (T* def : list.Items()) {
        if (def->SupportsModelType(modelType)) {
            fitting.push_back(def);
            // The two vectors stay in step: with A (likelihood 3) and C (1) fitting and B between
            // them not, they hold {A, C} and {3, 1}, so pick 1 means C. A def without an entry for
            // the kind still goes in, with weight 0.
            weights.push_back(def->GetRandomUnitLikelihood(randomUnitKind));
        }
    }
    const int32_t pick = DrawWeightedIndex(weights);
    if (pick < 0) {
        return nullptr;
    }
    fitting[size_t(pick)]->AddRef();
    return fitting[size_t(pick)];
}

template <class T>
void SaveUnitTextureDefs(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<T>& list = SUnitTextureFamily<T>::List();
    // One lock spans the count and the records, so the number written matches what follows it.
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (T* def : list.Items()) {
        def->Save(archive);
    }
}

// Marks the archive as failed, which both stops the loading loop and makes the final check undo
// the block. A message over 159 characters is cut short.
void FailUnitTextureBlock(CSaveArchive& archive, const char* loadName, const char* what)
{
    char message[160];
    std::snprintf(message, sizeof(message), "%s: %s", loadName, what);
    archive.SetError(message);
}

template <class T>
int LoadUnitTextureDefs(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const char* loadName = SUnitTextureFamily<T>::LOAD_NAME;
    CRefDefList<T>& list = SUnitTextureFamily<T>::List();
    std::lock_guard hold(list.GetLock());
    // The mark for undoing: with 5 defs listed and the third record of the block failing,
    // DestroyFrom(5) removes the three appended and leaves the first 5.
    const size_t before = list.Items().size();
    const uint32_t count = archive->ReadCount(UNIT_TEXTURE_DEF_MIN_BYTES);
    if (count > MAX_UNIT_TEXTURE_DEFS) {
        FailUnitTextureBlock(*archive, loadName, "more texture defs than any data set holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        T* def = new (std::nothrow) T();
        if (def == nullptr) {
            FailUnitTextureBlock(*archive, loadName, "out of memory");
            break;
        }
        def->SetKeepAlive(1);
        // Listed before it is read, so a def that fails halfway is already covered by DestroyFrom
        // below.
        list.Append(def);
        // A record can read whole and still be of the wrong family, so a skin block refuses a def
        // that does not report type id 88 after Load.
        if (def->Load(archive) == 0 || def->GetTypeID() != T::TYPE_ID) {
            FailUnitTextureBlock(*archive, loadName, "a texture def could not be read");
        }
    }
    // An archive that already carried an error on entry ends here too. An empty block is a success
    // that appends nothing.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: %s: the block of %s could not be read", loadName, T::TAG);
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

template <class T>
void ResetUnitTextureDefs()
{
    CRefDefList<T>& list = SUnitTextureFamily<T>::List();
    std::lock_guard hold(list.GetLock());
    for (T* def : list.Items()) {
        def->Reset();
    }
}

template <class T>
std::unique_ptr<IDataDefTypeList> CreateUnitTextureDefList()
{
    // One table per T, shared by every driver made for that family. The entries are matched by
    // position, so their order must follow the members of SRegistryDefCalls.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateUnitTextureDef<T>(name); },
        &SaveUnitTextureDefs<T>,
        &LoadUnitTextureDefs<T>,
        &ResetUnitTextureDefs<T>,
        [] { SUnitTextureFamily<T>::List().DestroyAll(); },
        [] { SUnitTextureFamily<T>::List().EndLoadAll(); },
    };
    return std::make_unique<CRefRegistryDefTypeList<T>>(SUnitTextureFamily<T>::List(), calls);
}
} // namespace

CUnitSkinTextureDef* CreateUnitSkinTextureDef(const char* name)
{
    return CreateUnitTextureDef<CUnitSkinTextureDef>(name);
}

CUnitEyeTextureDef* CreateUnitEyeTextureDef(const char* name)
{
    return CreateUnitTextureDef<CUnitEyeTextureDef>(name);
}

int32_t GetUnitSkinTextureDefCount()
{
    return int32_t(SUnitTextureFamily<CUnitSkinTextureDef>::List().GetCount());
}

int32_t GetUnitEyeTextureDefCount()
{
    return int32_t(SUnitTextureFamily<CUnitEyeTextureDef>::List().GetCount());
}

CUnitSkinTextureDef* GetUnitSkinTextureDefByIndex(int32_t index)
{
    // Count and fetch are separate calls, so the list can change between them; a loop over indices
    // has to cope with null.
    return SUnitTextureFamily<CUnitSkinTextureDef>::List().GetAt(index);
}

CUnitEyeTextureDef* GetUnitEyeTextureDefByIndex(int32_t index)
{
    return SUnitTextureFamily<CUnitEyeTextureDef>::List().GetAt(index);
}

CUnitSkinTextureDef* PickRandomUnitSkinTextureDef(const char* modelType, int32_t randomUnitKind)
{
    return PickRandomUnitTextureDef<CUnitSkinTextureDef>(modelType, randomUnitKind);
}

CUnitEyeTextureDef* PickRandomUnitEyeTextureDef(const char* modelType, int32_t randomUnitKind)
{
    return PickRandomUnitTextureDef<CUnitEyeTextureDef>(modelType, randomUnitKind);
}

void SaveUnitSkinTextureDefs(CSaveArchive* archive)
{
    SaveUnitTextureDefs<CUnitSkinTextureDef>(archive);
}

void SaveUnitEyeTextureDefs(CSaveArchive* archive)
{
    SaveUnitTextureDefs<CUnitEyeTextureDef>(archive);
}

int LoadUnitSkinTextureDefs(CSaveArchive* archive)
{
    return LoadUnitTextureDefs<CUnitSkinTextureDef>(archive);
}

int LoadUnitEyeTextureDefs(CSaveArchive* archive)
{
    return LoadUnitTextureDefs<CUnitEyeTextureDef>(archive);
}

void ResetUnitSkinTextureDefs()
{
    ResetUnitTextureDefs<CUnitSkinTextureDef>();
}

void ResetUnitEyeTextureDefs()
{
    ResetUnitTextureDefs<CUnitEyeTextureDef>();
}

void ReleaseUnitSkinTextureDefs()
{
    SUnitTextureFamily<CUnitSkinTextureDef>::List().DestroyAll();
}

void ReleaseUnitEyeTextureDefs()
{
    SUnitTextureFamily<CUnitEyeTextureDef>::List().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateUnitSkinTextureDefList()
{
    // Each call makes a new driver, but all of them work on the one skin list.
    return CreateUnitTextureDefList<CUnitSkinTextureDef>();
}

std::unique_ptr<IDataDefTypeList> CreateUnitEyeTextureDefList()
{
    return CreateUnitTextureDefList<CUnitEyeTextureDef>();
}

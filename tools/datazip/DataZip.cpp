// DataZip: builds the definition image "Data.zip" of an install folder.
//
// It reads every definition file of the folders the image stands in for,
// with the game's own loader and end-of-load steps, writes the image into
// the data folder, reads it back and checks that the reloaded definitions
// are the ones read from XML (their whole binary form: names, tags, type
// ids, sequence numbers and field values). It prints one line per
// definition tag with its count, then the counts of the effect sequencers
// and of the emitter and beam blueprints inside them, and exits with 0; on
// any failure it prints
// an "ERROR: " line and exits with 1, leaving an existing image untouched
// unless the new one was complete.
//
//   DataZip [--install <folder>] [--language <name>] [--single-thread]
//
// Without --install it works in the current folder, as the game starts it.

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/EffectSequencerRegistry.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Spells/SpellRepository.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
struct SOptions
{
    std::string installFolder = ".";
    std::string language = "English";
    bool useThreads = true;
};

// Prints and logs "ERROR: DataZip: " and the message; the exit code.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "ERROR: DataZip: %s\n", message.c_str());
    EchoDebugMessage("ERROR: DataZip: %s", message.c_str());
    return 1;
}

bool ParseOptions(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--install" || argument == "--language") && i + 1 < argc) {
            (argument == "--install" ? options.installFolder : options.language) = argv[++i];
        } else if (argument == "--single-thread") {
            options.useThreads = false;
        } else {
            std::fprintf(stderr, "usage: DataZip [--install <folder>] [--language <name>] [--single-thread]\n");
            return false;
        }
    }
    return true;
}

// Unloads every definition when it goes out of scope, so that main leaves
// none behind on any path: the sanitizers count what is left as leaked.
struct SDefinitionUnloader
{
    SDefinitionUnloader() = default;
    SDefinitionUnloader(const SDefinitionUnloader&) = delete;
    SDefinitionUnloader& operator=(const SDefinitionUnloader&) = delete;
    ~SDefinitionUnloader()
    {
        UnloadAllDefinitions();
        DestroySpellRepository();
    }
};

// The definition counts of every listed tag, in registry order.
std::vector<size_t> CountDefinitions()
{
    std::vector<size_t> counts;
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        IDataDefTypeList* list = GetDataDefTypeList(rows[i].typeID);
        counts.push_back(list != nullptr ? list->GetCount() : 0);
    }
    return counts;
}

// The all-definitions stream of what is loaded now.
bool CaptureStream(std::vector<uint8_t>& stream)
{
    CSaveArchive archive("DataZip check", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (SaveAllDefinitions(&archive) == 0 || archive.GetBuffer(&bytes, &length) == 0) {
        return false;
    }
    stream.assign(bytes, bytes + length);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ParseOptions(argc, argv, options)) {
        return 1;
    }
    const std::string dataFolder = options.installFolder + "/Data/";
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error)) {
        return Fail("no data folder '" + dataFolder + "'");
    }
    const std::string logPath = options.installFolder + "/DataZip.log";
    SetDebugLogFile(logPath.c_str());

    RegisterDataDefTypes();
    UnloadAllDefinitions();
    // Spells and spell books are kept by the repository, as in the game.
    CreateSpellRepository();
    const SDefinitionUnloader unloader;

    CDefinitionFolderLoader loader;
    for (const std::vector<SDefinitionFolder>& group :
         GetImageDefinitionFolders(options.installFolder, options.language)) {
        loader.AddGroup(group);
    }
    const uint32_t failures = loader.LoadAll(options.useThreads);
    if (failures != 0) {
        // No image of a partial set: the game would start from it without a word.
        std::string files;
        for (const std::string& file : loader.GetFailedFiles()) {
            files += (files.empty() ? "" : ", ") + file;
        }
        return Fail(std::to_string(failures) + " files could not be read (see the log): " + files);
    }
    if (loader.GetFilesRead() == 0) {
        return Fail("no definition files under '" + dataFolder + "'");
    }
    if (FinishLoadingAllDefinitions() == 0) {
        std::printf("WARNING: DataZip: an end-of-load step reported a failure (see '%s')\n", logPath.c_str());
    }
    if (GetGlobalDefs() == nullptr) {
        // The image always holds the global record: without one in the data,
        // it holds the record of defaults, as the game would then use.
        std::printf("WARNING: DataZip: no \"OrvaneDefs\" element; the image holds the record of defaults\n");
        if (CDataDefObject* defaults = CreateDataDefByTag("OrvaneDefs", nullptr, nullptr)) {
            defaults->Release();
        }
    }
    const std::vector<size_t> readCounts = CountDefinitions();
    const SEffectClassCounts readEffects = CountEffectClasses();
    const size_t unknownCount = GetUnknownDataDefObjectCount();
    std::vector<uint8_t> readStream;
    if (!CaptureStream(readStream)) {
        return Fail("the definitions read could not be written (see '" + logPath + "')");
    }

    const std::string imagePath = dataFolder + DEFINITION_IMAGE_NAME;
    const std::string note = std::to_string(loader.GetFilesRead()) + " definition files";
    if (SaveDefinitionImage(imagePath, "Sundermoor definition image", note) == 0) {
        return Fail("could not write '" + imagePath + "'");
    }

    // Read the image back as the game does and compare the whole set.
    UnloadAllDefinitions();
    if (LoadDefinitionImage(dataFolder) == 0) {
        return Fail("'" + imagePath + "' could not be read back");
    }
    FinishLoadingAllDefinitions();
    std::vector<uint8_t> reloadedStream;
    if (!CaptureStream(reloadedStream)) {
        return Fail("the reloaded definitions could not be written (see '" + logPath + "')");
    }
    const SEffectClassCounts reloadedEffects = CountEffectClasses();
    if (CountDefinitions() != readCounts || reloadedEffects.emitters != readEffects.emitters ||
        reloadedEffects.beams != readEffects.beams) {
        return Fail("the definition counts of '" + imagePath + "' differ from those read from XML");
    }
    if (reloadedStream != readStream) {
        size_t offset = 0;
        while (offset < readStream.size() && offset < reloadedStream.size() &&
               readStream[offset] == reloadedStream[offset]) {
            ++offset;
        }
        return Fail("the definitions reloaded from the image differ from those read from XML at byte " +
                    std::to_string(offset));
    }

    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    size_t total = 0;
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        if (readCounts[i] != 0) {
            std::printf("%-28s %zu\n", rows[i].tag, readCounts[i]);
            total += readCounts[i];
        }
    }
    // Blueprints live inside their sequencers, so the tag lines above do not
    // count them.
    std::printf("Effect classes: %zu sequencers, %zu emitters, %zu beams\n", readEffects.sequencers,
                readEffects.emitters, readEffects.beams);
    std::printf("DataZip: %zu definitions of %s written to '%s' and verified", total, note.c_str(),
                imagePath.c_str());
    std::printf("; %zu unknown definitions are not part of an image\n", unknownCount);
    return 0;
}

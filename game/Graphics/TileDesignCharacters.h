#pragma once

#include "engine/InstanceSceneNode.h"

#include <cstdint>

class CCharacterGraphic;
class CLODContainer;
class CPropModelType;
class CSceneNode;
class IScene;

// The people and animals of tile designs. Each distinct character (by the
// HashName of its model's name) is made once, inside a level-of-detail
// container, and kept in one of two process-wide caches: the characters
// shown at every distance (level -1) and those of any other level. Every
// tile that shows one draws the shared container through a light instance
// node at its own place; a cached character is animated only in a frame in
// which one of its instances was drawn. The merged tile-design graphics
// ask for them (CMergedTileDesignGraphic::GetOrCreateTileDesignCharacter).
//
// Threads: the game thread asks for and animates the characters, the
// drawing (the graphics thread when one runs) marks them and empties the
// caches between games; one lock guards the caches.

// The 18 colours (four floats each) a prop model's figure is drawn in:
// own, then the model's slot colours (slots outside 0..17 ignored), then
// its links, each taking own's colour of its source (not the working one).
void MakePropModelColors(const CPropModelType& model, const float (*own)[4], float (*out)[4]);
// A tile-design figure of the model: the prop's eye texture and light map,
// scale 1, the characters' effect and shadow, the 18 colours given; with
// the factory's one reference for the caller, or null. crestTexture and
// animationPack may be null.
CCharacterGraphic* CreatePropCharacterModel(IScene* scene, const char* modelFile, const char* skeletonFile,
                                            const CPropModelType& model, const char* crestTexture,
                                            const char* animationPack, const float (*colours)[4], int32_t mapKind);
// Every attachment of the model ("ped_attachment_<bone>_<model>") hung on
// the first of the character's skeletons that has its bone; the bounds of
// boundsOwner (null: the character) marked dirty for each one hung.
void AttachPropModelAttachments(CCharacterGraphic* character, const CPropModelType& model, IScene* scene,
                                const char* crestTexture, const float (*colours)[4], int32_t mapKind,
                                CSceneNode* boundsOwner);

// The switch the shell sets at start from the "Pedestrians" option of
// "Display" (on = pedestrians disabled); disabled until it is set. A
// levelled character not cached yet is then not made; level -1 ones are.
void SetPedestriansDisabled(bool disabled);
bool ArePedestriansDisabled();

// A shared character drawn at the instance's place: drawing it marks the
// character's cache entry as drawn this frame.
class CPedestrianInstanceSceneNode : public CInstanceSceneNode
{
public:
    // source gets one reference (null draws nothing); nameHash is the
    // cache key of the character.
    CPedestrianInstanceSceneNode(CSceneNode* source, uint32_t nameHash);

    // Marks the entry (the levelled cache searched first), then draws the
    // shared node.
    HRESULT Render(IRenderContext* context) override;

    uint32_t GetNameHash() const { return m_NameHash; }

private:
    uint32_t m_NameHash;
};

// A new instance node of source, registered (engine/SceneNodeRegistry.h),
// with one reference for the caller; null when memory runs out (silent).
// Not initialised.
CPedestrianInstanceSceneNode* CreatePedestrianInstanceSceneNode(CSceneNode* source, uint32_t nameHash);

// The entry of the hash in either cache is marked drawn this frame.
void MarkTileDesignCharacterUsed(uint32_t nameHash);
// Animates every cached character marked drawn by the elapsed seconds:
// nothing while the cloth map is shown; the levelled ones in a game of
// type 0, 1 or 2 only while the scene's level-of-detail value of level 7
// is above 0.0001 (scene null: as when above); level -1 ones always.
void UpdateTileDesignCharacters(float seconds, const IScene* scene);
// Every entry of both caches loses its mark: at the start of each frame.
void ClearTileDesignCharacterUsage();
// Releases every cached character and empties both caches.
void ReleaseTileDesignCharacters();
// The release between games, asked on the game thread and performed where
// the frames are drawn: Begin starts the next map's characters' stream
// afresh and gives the mark; the release lets go of the characters made
// before it, so those the next map made meanwhile stay.
uint64_t BeginTileDesignCharactersRelease();
void ReleaseTileDesignCharactersBefore(uint64_t mark);

// For tests and tools: the cached container of the hash (borrowed) in the
// cache of level -1 (levelled false) or the other; null when none.
CLODContainer* FindTileDesignCharacter(uint32_t nameHash, bool levelled);
size_t GetTileDesignCharacterCount(bool levelled);
bool IsTileDesignCharacterMarked(uint32_t nameHash);

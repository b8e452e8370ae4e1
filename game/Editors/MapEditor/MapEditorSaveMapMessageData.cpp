#include "game/Editors/MapEditor/MapEditorSaveMapMessageData.h"

#pragma once

class CGameSaveListItem;
class CSaveGameFileManager;

// Deletes the saved game a row of the saved-game list stands for, by its
// name through the manager (CSaveGameFileManager::DeleteSave), never by the
// path the row carries: only a file of the saves folder, or of one folder
// inside it (a campaign's), whose name the manager makes into that very
// path is deleted. Any other row is refused with a "WARNING: " line. 1 when
// the file was deleted.
//
// Threads: the game thread.
int DeleteListedSave(const CSaveGameFileManager& manager, const CGameSaveListItem& item);

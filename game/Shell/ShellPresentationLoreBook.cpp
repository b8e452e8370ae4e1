// The shell's presentation of the lore book: what the model asks of it.
#include "game/Shell/ShellPresentation.h"

#include "game/Shell/LoreBookOpeners.h"

void CShellPresentation::OpenLoreBookEntry(CBasicGameObject* subject)
{
    OpenLoreBookForObject(subject);
}

void CShellPresentation::RefreshLoreBook()
{
    RefreshLoreBookPopup();
}

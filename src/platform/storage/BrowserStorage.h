#pragma once
// The browser keeps the data folder in IndexedDB: the page mounts it and loads it before the
// game starts; these copy what the game wrote back to it. Copies run in the browser's event
// loop after the frame that asked, never inside it. Every committed transaction of a database
// marks the folder changed.
namespace blocks::platform {

// Copies the folder when a commit marked it changed (and now and then for other files).
void PersistStorageWhenChanged();
// Copies the folder now: the page may be about to go.
void PersistStorage();

}  // namespace blocks::platform

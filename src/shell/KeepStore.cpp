/*
 * Skips the save when the store has no file path.
 */
#include "shell/KeepStore.h"

#include "platform/data/PersistentStore.h"

namespace grel {

void KeepStore() {
  if (!PersistentStore::File().empty()) PersistentStore::Save();
}

}  // namespace grel

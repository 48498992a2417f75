#pragma once
// Writes the persistent store to disk now, when it has a file: a store kept in memory only (no
// per-user folder could be had, which start-up has already reported) is left as it is, without
// an error for every setting the player changes.
namespace grel {

void KeepStore();

}  // namespace grel

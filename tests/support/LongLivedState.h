#pragma once
// What outlives a world in one process (the store, the template store, the settings, the log's
// capture, the shared random generator, the screen's size): set back to what a fresh process
// starts with before every test, so the suite runs whole in one process, in any order and
// repeated. The store then points at a file of its own in the process's temporary folder, never
// at the player's real data folder.
#include <filesystem>

namespace grel::test {

// Back to the start of a fresh process, with the store on an empty file of the current test's
// own (that file's folder, removed when the test ends). Called before every test of the suite;
// a fixture may call it again to start over mid-test.
void ResetLongLivedState();

// The folder of the current test's store file.
const std::filesystem::path& TestStoreFolder();

}  // namespace grel::test

/*
 * Hands the scene's clip to the shared music player at start.
 */
#include "shell/SceneMusic.h"

#include "shell/MusicPlayer.h"

namespace grel {

void SceneMusic::OnStart() { MusicPlayer::In(*GetWorld()).PlayLoop(clip); }

}  // namespace grel

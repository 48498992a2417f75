/*
 * Loads a scene by name for either choice, leaving the stored level unchanged.
 */
#include "traingame/GameOverMenu.h"

#include "platform/core/World.h"

namespace grel {

void GameOverMenu::LoadLevel() { GetWorld()->LoadScene("Game"); }

void GameOverMenu::MainMenu() { GetWorld()->LoadScene("Menu"); }

}  // namespace grel

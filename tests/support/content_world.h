#pragma once
// A test world with the game's content managers: the localization manager with the seven
// languages and the catalogue, over the small fixture catalogue in tests/fixtures/content.
#include <string>
#include <vector>

#include "content/game_manager.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "support/test_world.h"

namespace Velorin::Testing {

class ContentWorld : public TestWorld {
 protected:
  ContentWorld() { Resources::SetRoot(std::string(VELORIN_FIXTURES) + "/content"); }

  // Builds the main scene's content managers, as a scene load would: every Awake, then every
  // Start (which restores the language and loads the data).
  void StartManagers() {
    world.RegisterScene(1, "Main", [](Scene&) {
      auto* lm = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
      lm->Languages = DefaultLanguages();
      GameObject::Create("GameManager")->AddComponent<GameManager>();
    });
    world.LoadScene(1);
  }

  GameManager& Catalogue() { return *GameManager::Instance; }
};

}  // namespace Velorin::Testing

#pragma once
// A test world with the game's content managers: the localization manager with the seven
// languages and the catalogue, over the small fixture catalogue in tests/fixtures/content; and
// the same over the content pack that ships in _App/Resources.
#include <gtest/gtest.h>

#include <filesystem>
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

// The shipped pack, its managers started before each test; the test is skipped where the pack
// is not built yet.
class ShippedPackWorld : public ContentWorld {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(VELORIN_RESOURCES) / "QuizData-en.txt"))
      GTEST_SKIP() << "no content pack built yet";
    Resources::SetRoot(VELORIN_RESOURCES);
    StartManagers();
    ASSERT_TRUE(Catalogue().HasData());
  }
};

}  // namespace Velorin::Testing

/*
 * Popup names, menu choices and the back key all end here in showing or hiding objects. Popups are
 * looked up in the manager's own list, while screens are found by name through Screen::Find and
 * shown with Open. A name that matches nothing is passed over, so callers need not check first.
 * The back key takes one step per press, trying popups, then the menu, then the current screen.
 */
#include "screens/screen_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_util.h"
#include "screens/menu_button.h"
#include "screens/popup_window.h"

namespace Velorin {

void ScreenManager::Awake() {
  Instance = this;
  Listen(MenuButton::ButtonSelected, &ScreenManager::MenuButton_OnMenuButtonSelected);
}

void ScreenManager::Start() {
  // Screens are built on show so that every component in them wakes with the scene (the
  // category buttons must hear the content load); only the opened one stays.
  for (Screen* s : screens)
    if (s && s != Screen::current.get()) s->gameObject()->SetActive(false);
  // "notset" stands for a missing key, so any other stored value counts as a chosen language.
  const std::string stored = PlayerPrefs::GetString("LanguageTag", "notset");
  if (stored != "notset") {
    if (Screen* home = Screen::Find("Home")) home->Open({});
  } else if (Screen* language = Screen::Find("Language")) {
    language->Open({true});
  }
}

void ScreenManager::Update() {
  if (Input::GetKeyDown(Key::Escape)) GoBack();
}

// Case is ignored and empty slots are skipped; of two popups with the same name, the first in the
// list wins.
GameObject* ScreenManager::FindPopup(const std::string& name) const {
  const std::string wanted = TextUtil::ToUpperInvariant(name);
  for (GameObject* popup : PopupWindows)
    if (popup && TextUtil::ToUpperInvariant(popup->name) == wanted) return popup;
  return nullptr;
}

void ScreenManager::OpenPopupWindow(const std::string& popupwindowname, const std::string& category,
                                    SpritePtr icon, bool closeOthers) {
  // This runs before the lookup, so an unknown name still closes the open popups.
  if (closeOthers) CloseAllPopupWindow();
  GameObject* object = FindPopup(popupwindowname);
  if (!object) return;
  auto* popup = object->GetComponent<PopupWindow>();
  if (!popup) {
    Log::Error("The popup " + object->name + " has no PopupWindow component and cannot be opened.");
    return;
  }
  popup->Init(category, std::move(icon));
  popup->Open();
}

void ScreenManager::ClosePopupWindow(const std::string& popupwindowname) {
  if (GameObject* object = FindPopup(popupwindowname))
    if (auto* popup = object->GetComponent<PopupWindow>()) popup->Close();
}

void ScreenManager::CloseAllPopupWindow() {
  Log::Info("CLOSING ALL POPUPS");
  for (GameObject* popup : PopupWindows)
    if (popup) popup->SetActive(false);
}

// The menu hides even when no screen bears the button's name.
void ScreenManager::MenuButton_OnMenuButtonSelected(const std::string& buttonName) {
  Log::Info("buttonName:" + buttonName);
  if (Screen* screen = Screen::Find(buttonName)) screen->Open({});
  if (MenuButton::Instance && MenuButton::Instance->buttonsContainer)
    MenuButton::Instance->buttonsContainer->SetActive(false);
}

void ScreenManager::GoBack() {
  // Walks from the topmost down: with popups 0 and 2 of three showing, this press closes 2 and the
  // next closes 0.
  for (auto it = PopupWindows.rbegin(); it != PopupWindows.rend(); ++it) {
    GameObject* popup = *it;
    if (!popup || !popup->activeSelf()) continue;
    if (auto* window = popup->GetComponent<PopupWindow>())
      window->Close();
    else
      popup->SetActive(false);
    return;
  }
  if (MenuButton::Instance && MenuButton::Instance->buttonsContainer &&
      MenuButton::Instance->buttonsContainer->activeSelf()) {
    MenuButton::Instance->buttonsContainer->SetActive(false);
    return;
  }
  Screen* current = Screen::current;
  // The screen gets the key before the home and quiz checks; true means it used the press, as the
  // search screen does when closing its preview.
  if (current && current->HandleBack()) return;
  if (current && TextUtil::ToUpperInvariant(current->screenName) == "HOME") return;
  // The quiz answers the back key itself: it pauses rather than dropping the quiz.
  if (current && TextUtil::ToUpperInvariant(current->screenName) == "QUIZ") return;
  if (Screen* home = Screen::Find("Home")) home->Open({});
}

}  // namespace Velorin

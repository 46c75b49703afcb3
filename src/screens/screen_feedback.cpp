/*
 * Fills the labels once in Start and again from the language event, passing the five body texts
 * through the link-colour helper of the about screen while the title and version are written as
 * they are.
 */
#include "screens/screen_feedback.h"

#include "localization/localization_manager.h"
#include "platform/ui/rich_text.h"
#include "screens/screen_about.h"

namespace Velorin {

void Screen_Feedback::Start() {
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &Screen_Feedback::Localize);
}

void Screen_Feedback::Localize() {
  const Localization& texts = CurrentTexts();
  // Takes the rich-text labels as well as the plain title, and skips one that is not set.
  auto show = [](Text* label, const std::string& text) {
    if (label) label->text = text;
  };
  show(feedbackTitle, texts.Feedback);
  show(feedbackBody1, WithLinkColor(texts.feedbackBody1));
  show(feedbackPositive, WithLinkColor(texts.feedbackPositive_android));
  show(feedbackBody2, WithLinkColor(texts.feedbackBody2));
  show(feedbackNegative, WithLinkColor(texts.feedbackNegative));
  show(feedbackBody3, WithLinkColor(texts.feedbackBody3));
  show(version, texts.version + "\n" + texts.copyright);
}

void Screen_Feedback::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(feedbackTitle);
  map(feedbackBody1);
  map(feedbackPositive);
  map(feedbackBody2);
  map(feedbackNegative);
  map(feedbackBody3);
  map(version);
}

}  // namespace Velorin

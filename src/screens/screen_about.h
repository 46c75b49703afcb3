#pragma once
// The about screen: its title, the version line and one paragraph per block of the about text,
// rebuilt whenever the language changes.
#include "screens/screen.h"

namespace Velorin {

class GameObject;
class RichText;
class Text;

class Screen_About : public Screen {
 public:
  Text* version = nullptr;
  Text* aboutTitle = nullptr;
  // The label of one paragraph, kept hidden as the template of the others; it may sit inside a
  // card, in which case the card is what is copied.
  RichText* body = nullptr;
  GameObject* bodyContainer = nullptr;

  void Start() override;
  void Localize();

  void VisitReferences(ReferenceMap& map) override;

 private:
  GameObject* Template() const;
};

// The about and feedback texts with every "$LINKCOLOR" replaced by the link colour.
std::string WithLinkColor(const std::string& text);

}  // namespace Velorin

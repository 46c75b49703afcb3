/*
 * Exercises the object tree: copying a template, looking up by path, moving between parents and
 * ordering siblings. A copy must be self-contained, so references into the template are redirected
 * to the copied counterparts, while references to outside objects stay as they are. Activity
 * follows the tree, so hiding or moving an object changes what its components are told.
 */
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// A component that refers to another object and to a component, as scene references do.
struct Pointer : Component {
  // Three kinds of reference, raw object, raw component and weak handle, so the copy has to handle
  // each of them.
  GameObject* target = nullptr;
  Component* other = nullptr;
  Handle<GameObject> weak;
  int value = 0;
  // Each reference has to be passed to the map here; one that is left out would still point into
  // the template after a copy. The plain value needs no mapping.
  void VisitReferences(ReferenceMap& map) override {
    map(target);
    map(other);
    map(weak);
  }
};

class ObjectTest : public Testing::TestWorld {};

TEST_F(ObjectTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  auto* outside = GameObject::Create("Outside");
  auto* templ = GameObject::Create("Template");
  auto* child = GameObject::Create("Label", templ);
  // The child's component is itself a target, so the copy must map components as well as objects.
  auto* childPointer = child->AddComponent<Pointer>();
  auto* p = templ->AddComponent<Pointer>();
  p->target = child;
  p->other = childPointer;
  p->weak = Handle<GameObject>(outside);
  p->value = 7;
  templ->rectTransform()->sizeDelta = {30, 40};

  auto* copy = GameObject::Instantiate(templ);
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->GetComponent<Pointer>();
  GameObject* copiedChild = copy->Find("Label");
  ASSERT_NE(copiedChild, nullptr);
  // Finding a "Label" is not enough: it must be a new object and not the template's child moved
  // over.
  EXPECT_NE(copiedChild, child);
  EXPECT_EQ(cp->target, copiedChild);
  EXPECT_EQ(cp->other, copiedChild->GetComponent<Pointer>());
  EXPECT_EQ(cp->weak.get(), outside);
  EXPECT_EQ(cp->value, 7);
  EXPECT_EQ(cp->gameObject(), copy);
  EXPECT_EQ(copy->rectTransform()->sizeDelta, (Vector2{30, 40}));
  // The copied rect must name the copy as its owner, or layout changes through it would reach the
  // template.
  EXPECT_EQ(copy->rectTransform()->gameObject(), copy);
}

TEST_F(ObjectTest, InstantiateUnderParentStartsTheCopysLife) {
  struct Counter : Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
  };
  auto* templ = GameObject::Create("Template");
  templ->SetActive(false);
  templ->AddComponent<Counter>();
  auto* list = GameObject::Create("List");

  auto* copy = GameObject::Instantiate(templ, list);
  EXPECT_EQ(copy->parent(), list);
  EXPECT_EQ(copy->GetComponent<Counter>()->awakes, 0) << "copied inactive";
  // The copy's first showing runs its Awake, as for an object built by hand; the template stays
  // hidden and its count stays 0.
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Counter>()->awakes, 1);
  EXPECT_EQ(templ->GetComponent<Counter>()->awakes, 0);
}

TEST_F(ObjectTest, FindFollowsPathsAndSeesHiddenChildren) {
  auto* root = GameObject::Create("Canvas");
  auto* panel = GameObject::Create("Panel", root);
  auto* title = GameObject::Create("Title", panel);
  panel->SetActive(false);
  // A search from an object starts at its children, so the path leaves out "Canvas"; the world
  // search starts at the root objects and needs it.
  EXPECT_EQ(root->Find("Panel/Title"), title);
  EXPECT_EQ(world.Find("Canvas/Panel/Title"), title);
  EXPECT_EQ(world.Find("Canvas/Panel/Missing"), nullptr);
  EXPECT_EQ(title->Path(), "Canvas/Panel/Title");
}

TEST_F(ObjectTest, SetParentMovesLifeWithActivity) {
  struct Flag : Component {
    bool on = false;
    void OnEnable() override { on = true; }
    void OnDisable() override { on = false; }
  };
  auto* hiddenParent = GameObject::Create("Hidden");
  hiddenParent->SetActive(false);
  auto* shownParent = GameObject::Create("Shown");
  auto* go = GameObject::Create("Go", shownParent);
  auto* f = go->AddComponent<Flag>();
  // Asserted first, since a flag that was never on would make the next check pass for nothing.
  ASSERT_TRUE(f->on);
  // The object's own active flag doesn't change; the hidden parent alone disables it, and moving
  // back enables it again.
  go->SetParent(hiddenParent);
  EXPECT_FALSE(f->on);
  go->SetParent(shownParent);
  EXPECT_TRUE(f->on);
  // An object under itself would form a cycle, and walks up or down the tree would never end.
  go->SetParent(go);  // refused
  EXPECT_EQ(go->parent(), shownParent);
}

TEST_F(ObjectTest, SiblingIndexOrdersChildren) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root);
  auto* b = GameObject::Create("B", root);
  auto* c = GameObject::Create("C", root);
  // Moving C to the front shifts the others by one and keeps their order: A, B, C becomes C, A, B.
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(root->GetChild(1), a);
  EXPECT_EQ(root->GetChild(2), b);
  EXPECT_EQ(b->GetSiblingIndex(), 2u);
}

}  // namespace
}  // namespace Velorin

/*
 * Tests the search from corpus to preview: category data become a sorted list of questions, a
 * query picks rows from it page by page, and a pressed row opens a preview that steps through the
 * page or through a given list. The main fixture assembles the screen by hand, and a smaller one
 * at the end uses the real layout. Call order matters: UseCategories builds the corpus, but the
 * rows appear when LoadResults runs. Replaced rows are destroyed at a frame, so some checks run
 * one first.
 */
#include <gtest/gtest.h>

#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/screen_search.h"
#include "screens/search_display.h"
#include "screens/search_entry.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

// A picture question; the fixture folder holds the pictures "liver" and "a", no other.
QuizQuestion Question(const std::string& name, const std::string& picture = "liver.png",
                      QuizImagePin pin = {0.5f, 0.5f}) {
  // The name serves as answer and as classification, the label the rows show, while question
  // carries the picture's file name, or the paragraph in a text question.
  QuizQuestion q;
  q.question = picture;
  q.answer = name;
  q.classification = name;
  q.pin = pin;
  return q;
}

QuizCategory Category(const std::string& name, std::vector<QuizQuestion> questions) {
  QuizCategory c;
  c.name = name;
  c.questions = std::move(questions);
  return c;
}

// `count` questions named "Item 000", "Item 001"..., so that the sorted corpus keeps their order.
QuizCategory Numbered(int count) {
  std::vector<QuizQuestion> questions;
  for (int i = 0; i < count; ++i) {
    // Eight characters and the terminator fit in 16, and snprintf would cut a longer name short.
    // The padding matters for the order: without it Item 10 would sort before Item 9.
    char name[16];
    std::snprintf(name, sizeof name, "Item %03d", i);
    questions.push_back(Question(name));
  }
  return Category("ABCDEItems", std::move(questions));
}

// The search screen as the scene builds it, reduced to the objects its code refers to.
class SearchTest : public Testing::ContentWorld {
 protected:
  SearchTest() {
    StartManagers();
    // Routes the queued pointer and key input.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = GameObject::Create("Search");
    screen = root->AddComponent<Screen_Search>();
    screen->screenName = "Search";
    screen->Content = GameObject::Create("Content", root);

    GameObject* row = GameObject::Create("Row", root);
    auto* button = row->AddComponent<Button>();
    GameObject::Create("Label", row)->AddComponent<RichText>();
    auto* entry = row->AddComponent<SearchEntry>();
    button->onClick.AddPersistentListener(entry, &SearchEntry::OnButtonSelected);
    row->SetActive(false);
    screen->EntryObject = row;

    GameObject* fieldObject = GameObject::Create("Field", root);
    field = fieldObject->AddComponent<InputField>();
    field->textComponent = GameObject::Create("Text", fieldObject)->AddComponent<Text>();
    screen->SearchString = field;

    GameObject* previewObject = GameObject::Create("Preview", root);
    display = previewObject->AddComponent<SearchDisplay>();
    display->Display = GameObject::Create("Display", previewObject)->AddComponent<Image>();
    display->pin = GameObject::Create("pin", previewObject)->AddComponent<Image>();
    display->displayTxt = GameObject::Create("displayTxt", previewObject)->AddComponent<RichText>();
    display->questionText = GameObject::Create("questionText", previewObject)->AddComponent<Text>();
    GameObject* marker = GameObject::Create("Marker", previewObject);
    marker->AddComponent<Button>();
    GameObject::Create("Chosen", marker);
    marker->SetActive(false);
    display->markerTemplate = marker;
    previewObject->SetActive(false);
    screen->SearchDisplay = previewObject;
    Frames(1);
  }

  void UseCategories(std::vector<QuizCategory> categories) {
    auto data = std::make_unique<VelorinGameData>();
    data->categories = std::move(categories);
    // Questions are referred to by address, in searchData and in the previews, so pointers into
    // the old data must not be used after this; the rebuild follows at once.
    Catalogue().gameData = std::move(data);
    screen->BuildSearchResults();
  }

  // The labels of the rows on show, in order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    GameObject* content = screen->Content;
    // Rows waiting to be destroyed are still children until a frame has run, hence the
    // destroyPending test below.
    for (std::size_t i = 0; i < content->childCount(); ++i) {
      GameObject* child = content->GetChild(i);
      if (child->activeSelf() && !child->destroyPending())
        out.push_back(child->GetComponentInChildren<RichText>(true)->text);
    }
    return out;
  }
  // Gives the first match, so of two rows with equal labels the upper one, and null when there is
  // none. It looks at active rows without testing destroyPending.
  GameObject* Row(const std::string& label) const {
    GameObject* content = screen->Content;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
      GameObject* child = content->GetChild(i);
      if (child->activeSelf() && child->GetComponentInChildren<RichText>(true)->text == label) return child;
    }
    return nullptr;
  }
  void Tap(const std::string& label) {
    GameObject* row = Row(label);
    // ASSERT leaves this helper alone, not the calling test, which goes on without the press.
    ASSERT_NE(row, nullptr) << label;
    row->GetComponent<Button>()->Press();
  }
  std::string Shown() const { return display->displayTxt->text; }
  void Pointer(InputType type, Vector2 position) {
    world.QueueInput(Testing::PointerEvent(type, position, 1));
  }
  void Press(Key key) { world.QueueInput(Testing::KeyEvent(key)); }

  Screen_Search* screen = nullptr;
  SearchDisplay* display = nullptr;
  InputField* field = nullptr;
};

TEST_F(SearchTest, CorpusLeavesOutMedicineInAnyCaseAndSortsByTheLabel) {
  UseCategories({Category("ABCDEBones", {Question("Tibia"), Question("Femur")}),
                 Category("MD01 medicine", {Question("Aspirin")}),
                 Category("ABCDEMediCine Extra", {Question("Heparin")}),
                 Category("ABCDEMuscles", {Question("Biceps"), Question("Femur")})});
  // The two medicine categories are dropped whole, wherever the word stands and however it is
  // written, which leaves four questions of six.
  screen->LoadResults("", 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Biceps", "Femur", "Femur", "Tibia"}));
  // The Femur of the first category comes first; the test compares addresses, as the labels are
  // the same.
  EXPECT_EQ(screen->searchData[1], &Catalogue().gameData->categories[0].questions[1])
      << "equal labels keep the order of the file";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Building Search Results List!!!"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "searchData.Count = 4"));
}

TEST_F(SearchTest, QueriesMatchEachWordInTurnWithoutDigitsOrSeparators) {
  // A text question has its paragraph searched as well: the word BONE there makes Beta blocker
  // match.
  QuizQuestion text = Question("Beta blocker", "Slows the heart; used for BONE pain too", {});
  text.type = QuizType::Text;
  UseCategories({Category("ABCDEAll", {Question("Bone marrow", "a.png"), Question("Muscle of bone", "a.png"),
                                       Question("Muscle fibre", "a.png"), Question("Liver"), text})});
  // The rows of one word come in corpus order, then those of the next, with no merging: bone gives
  // Beta blocker, Bone marrow and Muscle of bone, then muscle gives Muscle fibre and Muscle of
  // bone a second time. A query with nothing left once digits and separators are gone finds no
  // rows, unlike an empty one, which lists the corpus.
  struct Case {
    std::string query;
    std::vector<std::string> rows;
  } cases[] = {
      {"bone, 12 muscle",
       {"Beta blocker", "Bone marrow", "Muscle of bone", "Muscle fibre", "Muscle of bone"}},
      {"\"fibre\"_liver", {"Muscle fibre", "Liver"}},
      // A picture's file name is not what the player reads: "png" finds nothing.
      {"LIVER-png", {"Liver"}},
      {"12 - 34 _", {}},
      {"xyz", {}},
  };
  for (const Case& c : cases) {
    screen->LoadResults(c.query, 0);
    EXPECT_EQ(Rows(), c.rows) << c.query;
  }
  EXPECT_EQ(screen->searchData.size(), 5u) << "no query empties the corpus";
}

TEST_F(SearchTest, QueriesAndLabelsAreComparedInOneFoldedForm) {
  // Arabic as the pack stores it: display form, letters joined, read from the right.
  const std::string liverArabic = "(ﺔﻨﻄﺒﻟﺍ ﻰﻠﻋﺃ ﻦﻤﻳﺃ ،ﺓﺪﻏ ﺮﺒﻛﺃ) ﺪﺒﻜﻟﺍ";
  const std::string readyArabic = "ﺕﺪّﻋﺃُ";
  UseCategories({Category(
      "ABCDEAll", {Question("Hígado"), Question("Cœur"), Question(liverArabic), Question(readyArabic),
                   Question("Straße"), Question("Ёж"), Question("Aorta", "heart.png"), Question("心脏")})});
  // Accents, case, ligatures and Arabic letter forms are folded away on both sides. The query of
  // two Arabic words lists its label twice, once for each word, and the liver word spelt backwards
  // finds nothing, so the stored text has to be compared in reading order.
  struct Case {
    std::string query;
    std::vector<std::string> rows;
  } cases[] = {
      {"higado", {"Hígado"}},
      {"HÍGADO", {"Hígado"}},
      {"coeur", {"Cœur"}},
      {"CŒUR", {"Cœur"}},
      {"strasse", {"Straße"}},
      {"еж", {"Ёж"}},
      // Typed Arabic is in reading order with ordinary letters.
      {"كبد", {liverArabic}},
      {"الكبد", {liverArabic}},
      {"أكبر غدة", {liverArabic, liverArabic}},
      {"اعدت", {readyArabic}},
      {"أُعدّت", {readyArabic}},
      {"دبك", {}},
      // The picture's file name is no part of the key.
      {"hea", {}},
      {"心", {"心脏"}},
  };
  for (const Case& c : cases) {
    screen->LoadResults(c.query, 0);
    EXPECT_EQ(Rows(), c.rows) << c.query;
  }
}

TEST_F(SearchTest, TheFieldSearchesWhenEmptyOrLongerThanTwoCharacters) {
  UseCategories({Category("ABCDEAll", {Question("Abdomen"), Question("Liver"), Question("肝脏 右叶")})});
  field->onValueChanged.AddPersistentListener(screen,
                                              [](Screen_Search* s, const std::string&) { s->Search(); });
  screen->Open();
  Seconds(0.4f);
  EXPECT_TRUE(Rows().empty()) << "the first page waits half a second";
  EXPECT_TRUE(field->isFocused()) << "the field has the keyboard at once";
  Seconds(0.2f);
  EXPECT_EQ(Rows().size(), 3u);

  // A search for ab would leave Abdomen alone, so three rows mean that none was run.
  field->SetText("ab");
  EXPECT_EQ(Rows().size(), 3u) << "two characters change nothing";
  // These take more than two bytes in UTF-8: a count of bytes would start a search that finds
  // nothing and empties the rows.
  field->SetText("éé");
  EXPECT_EQ(Rows().size(), 3u) << "two characters are counted as characters, not bytes";
  field->SetText("abd");
  EXPECT_EQ(Rows(), std::vector<std::string>{"Abdomen"});
  // A Chinese character is a word on its own: one is enough to search.
  field->SetText("肝");
  EXPECT_EQ(Rows(), std::vector<std::string>{"肝脏 右叶"});
  // The label has a space after its second character, so these three in a row do not occur in it.
  field->SetText("肝脏右");
  EXPECT_TRUE(Rows().empty());
  field->SetText("");
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(SearchTest, PagesOfFiftyWithGoBackAndShowMore) {
  UseCategories({Numbered(120)});
  screen->LoadResults("", 0);
  auto rows = Rows();
  // Pages hold questions 0 to 49, 50 to 99 and 100 to 119. With the navigation rows that makes 50
  // + 1, 50 + 2 and 20 + 1 rows.
  ASSERT_EQ(rows.size(), 51u);
  EXPECT_EQ(rows.front(), "Item 000");
  EXPECT_EQ(rows.back(), "Show More");
  EXPECT_EQ(screen->searchEntries.size(), 50u);
  Frames(1);
  EXPECT_EQ(Row("Show More")->GetComponent<SearchEntry>(), nullptr) << "navigation rows list no question";

  Tap("Show More");
  Frames(1);
  rows = Rows();
  ASSERT_EQ(rows.size(), 52u);
  EXPECT_EQ(rows[0], "Go Back");
  EXPECT_EQ(rows[1], "Item 050");
  Tap("Show More");
  Frames(1);
  rows = Rows();
  ASSERT_EQ(rows.size(), 21u) << "the last page has no Show More";
  EXPECT_EQ(rows[1], "Item 100");
  EXPECT_EQ(screen->lastSearchResultIndex, 120);
  Tap("Go Back");
  EXPECT_EQ(Rows()[1], "Item 050");
  Tap("Go Back");
  EXPECT_EQ(Rows()[0], "Item 000");
  EXPECT_EQ(Row("Go Back"), nullptr);
  // childCount also counts rows awaiting destruction, which Rows would leave out, so a frame has
  // to run first.
  Frames(1);
  EXPECT_EQ(screen->Content->childCount(), 51u) << "the rows of other pages are gone";
}

TEST_F(SearchTest, ExactlyTwoPagesEndWithoutShowMore) {
  UseCategories({Numbered(100)});
  screen->LoadResults("", 0);
  Tap("Show More");
  const auto rows = Rows();
  // The second page ends exactly at the end of the corpus: 50 questions and Go Back, with no empty
  // third page on offer.
  EXPECT_EQ(rows.size(), 51u);
  EXPECT_EQ(rows.back(), "Item 099");
}

TEST_F(SearchTest, PreviewShowsThePictureAndStepsThroughThePage) {
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder"), Question("Colon")})});
  screen->LoadResults("", 0);
  Tap("Bladder");
  EXPECT_TRUE(display->gameObject()->activeSelf());
  EXPECT_EQ(Shown(), "Bladder");
  ASSERT_TRUE(display->Display->sprite);
  EXPECT_EQ(display->Display->sprite, display->ImageSprite);
  EXPECT_EQ(display->Display->sprite->pivot, (Vector2{0.5f, 0.5f}));
  EXPECT_TRUE(display->pin->gameObject()->activeSelf());
  // The fixture made the pin a sibling of the picture; it must have been moved under it, so that
  // its anchors are fractions of the picture.
  EXPECT_EQ(display->pin->gameObject()->parent(), display->Display->gameObject());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Tex name: jpg/liver"));

  display->Next();
  EXPECT_EQ(Shown(), "Colon");
  display->Next();
  EXPECT_EQ(Shown(), "Aorta") << "Next wraps around";
  display->Prev();
  EXPECT_EQ(Shown(), "Aorta") << "Prev stops at the first";
  EXPECT_EQ(display->CurrentEntry.get(), screen->searchEntries[0]);
}

TEST_F(SearchTest, AResultWithoutAPictureShowsItsNameAlone) {
  QuizQuestion text = Question("Beta blocker", "Slows the heart.", {});
  text.type = QuizType::Text;
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bone", "missing.png"), text})});
  screen->LoadResults("", 0);
  // A row with a picture goes first, so that picture and pin are showing and have to be hidden by
  // the next taps. The two names lack a picture for different reasons: one is a text question, the
  // other's file is not there.
  Tap("Aorta");
  for (const std::string name : {"Beta blocker", "Bone"}) {
    Tap(name);
    EXPECT_EQ(Shown(), name);
    EXPECT_FALSE(display->Display->gameObject()->activeSelf()) << name;
    EXPECT_FALSE(display->pin->gameObject()->activeSelf()) << name;
    EXPECT_EQ(display->ImageSprite, nullptr) << name;
    EXPECT_EQ(display->CurrentEntry->QuestionData->classification, name);
  }
  display->Next();
  EXPECT_EQ(Shown(), "Aorta") << "stepping goes on from the row without a picture";
  EXPECT_TRUE(display->Display->gameObject()->activeSelf());
}

TEST_F(SearchTest, StepsOnAnEmptyOrRebuiltPageStayInsideIt) {
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder"), Question("Colon")})});
  screen->LoadResults("", 0);
  Tap("Colon");
  screen->LoadResults("xyz", 0);
  // The shown row is not on the empty page, and there is no first row to fall back on, so the
  // answer is null.
  EXPECT_EQ(screen->GetNextSearchEntry(display->CurrentEntry.get()), nullptr);
  display->Next();
  display->Prev();
  EXPECT_EQ(Shown(), "Colon") << "nothing to step to on an empty page";

  screen->LoadResults("", 0);
  // The frame carries out the destruction, after which CurrentEntry reads as null rather than
  // dangling.
  Frames(1);
  EXPECT_FALSE(display->CurrentEntry) << "the shown row went with its page";
  display->Next();
  EXPECT_EQ(Shown(), "Aorta") << "a row no longer on the page stands before the first";
  // Two rebuilds in a row, with no frame between them, take the shown row away again; Prev then
  // also lands on the first row.
  screen->LoadResults("o", 0);
  screen->LoadResults("", 0);
  display->Prev();
  EXPECT_EQ(Shown(), "Aorta");
}

TEST_F(SearchTest, ASwipeOfMoreThanAHundredPixelsSteps) {
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder"), Question("Colon")})});
  screen->LoadResults("", 0);
  // Each drag starts at (500, 500). The moves are -120, -80 and +120 across, and in the last case
  // 40 across against 140 along the other axis, which makes it no horizontal swipe.
  struct Case {
    Vector2 to;
    std::string shown;
  } cases[] = {
      {{380, 500}, "Colon"},    // 120 to the left: the next row
      {{420, 500}, "Bladder"},  // 80: nothing
      {{620, 500}, "Aorta"},    // 120 to the right: the previous row
      {{540, 640}, "Bladder"},  // mostly up and down: no direction
  };
  for (const Case& c : cases) {
    // Starting from the middle row makes a step to either side visible, as neither meets an end.
    Tap("Bladder");
    const Vector2 from{500, 500};
    Pointer(InputType::PointerDown, from);
    Frames(1);
    // The halfway move and the frame after each event make it a drag over several frames; the
    // first case passes through x = 440.
    Pointer(InputType::PointerMove, (from + c.to) * 0.5f);
    Frames(1);
    Pointer(InputType::PointerMove, c.to);
    Frames(1);
    Pointer(InputType::PointerUp, c.to);
    Frames(1);
    EXPECT_EQ(Shown(), c.shown) << c.to.x << "," << c.to.y;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Swiped Left"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Swiped Right"));
}

TEST_F(SearchTest, ArrowKeysStepAndEscapeClosesWhileTheFieldHasNoKeyboard) {
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder")})});
  screen->LoadResults("", 0);
  Tap("Aorta");
  field->ActivateInputField();
  Press(Key::Right);
  Frames(1);
  EXPECT_EQ(Shown(), "Aorta") << "the field keeps its arrow keys";
  // HandleBack returns true when it has used the key; with the field focused it leaves the preview
  // open and returns false.
  EXPECT_FALSE(screen->HandleBack());
  EXPECT_TRUE(display->gameObject()->activeSelf());

  field->DeactivateInputField();
  Press(Key::Right);
  Frames(1);
  EXPECT_EQ(Shown(), "Bladder");
  Press(Key::Left);
  Frames(1);
  EXPECT_EQ(Shown(), "Aorta");
  EXPECT_TRUE(screen->HandleBack());
  EXPECT_FALSE(display->gameObject()->activeSelf());
  EXPECT_FALSE(screen->HandleBack()) << "with the preview closed the back key goes on to Home";
}

TEST_F(SearchTest, MarkersNameTheOtherStructuresOfThePicture) {
  UseCategories({Category(
      "ABCDEAll",
      {Question("Liver", "liver.png", {0.25f, 0.75f}), Question("Gallbladder", "liver.png", {0.5f, 0.5f}),
       Question("Gallbladder", "liver.png", {0.5f, 0.5f}), Question("Hepatitis", "liver.png", {}),
       Question("Kidney", "a.png"), Question("Portal vein", "liver.png", {0.25f, 0.75f}),
       Question("Hepatic duct", "liver.png", {0.505f, 0.5f})})});
  // Liver sits at (0.25, 0.75). Portal vein shares that place and is covered by the pin, the two
  // Gallbladder questions share one marker, Hepatic duct is a mere 0.005 away from them, Hepatitis
  // has no pin and Kidney is on another picture, so one marker is left.
  screen->LoadResults("", 0);
  Tap("Liver");
  Frames(1);
  ASSERT_EQ(display->markerCount(), 1u)
      << "one marker per other pinned structure, none under the chosen pin or another marker";
  GameObject* marker = display->Display->gameObject()->GetChild(0);
  EXPECT_EQ(marker->rectTransform()->anchorMin, (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(display->Display->gameObject()->GetChild(display->Display->gameObject()->childCount() - 1),
            display->pin->gameObject())
      << "the chosen pin stays on top";
  marker->GetComponent<Button>()->Press();
  EXPECT_EQ(Shown(), "Gallbladder");
  EXPECT_TRUE(display->gameObject()->activeSelf());
  // The pin moves to the chosen structure, whose marker wears its ring; the question's own place
  // now has a marker, which takes the pin back.
  EXPECT_EQ(display->pin->rectTransform()->anchorMin, (Vector2{0.5f, 0.5f}));
  EXPECT_TRUE(marker->Find("Chosen")->activeSelf());
  ASSERT_EQ(display->markerCount(), 2u);
  GameObject* own = display->Display->gameObject()->GetChild(1);
  // A pin's y counts down from the top and an anchor's up from the bottom: 1 - 0.75 = 0.25.
  EXPECT_EQ(own->rectTransform()->anchorMin, (Vector2{0.25f, 0.25f}));
  EXPECT_FALSE(own->Find("Chosen")->activeSelf());
  own->GetComponent<Button>()->Press();
  EXPECT_EQ(Shown(), "Liver");
  EXPECT_EQ(display->pin->rectTransform()->anchorMin, (Vector2{0.25f, 0.25f}));
  EXPECT_FALSE(marker->Find("Chosen")->activeSelf());
  // The marker is kept and switched off, not destroyed, so the pointer is still good after the
  // step.
  EXPECT_FALSE(own->activeSelf()) << "back under the pin";

  Tap("Kidney");
  Frames(1);
  EXPECT_EQ(display->markerCount(), 0u) << "another picture's markers go";
}

TEST_F(SearchTest, ShowQuestionOpensThePreviewForAQuestionOffThePage) {
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder")})});
  const QuizQuestion& bladder = Catalogue().gameData->categories[0].questions[1];
  display->ShowQuestion(bladder);
  EXPECT_TRUE(display->gameObject()->activeInHierarchy());
  EXPECT_EQ(Shown(), "Bladder");
  EXPECT_FALSE(display->CurrentEntry);
  EXPECT_FALSE(field->isFocused()) << "the arrow keys step the preview";
  Seconds(0.6f);
  EXPECT_TRUE(display->gameObject()->activeSelf()) << "the page loading under it keeps the preview open";
  display->Next();
  EXPECT_EQ(Shown(), "Aorta");
}

// The review list opens the preview on its own list: a text question shows its paragraph, and
// Next and Prev stay within the list (Next wrapping round, Prev stopping at the first).
TEST_F(SearchTest, APreviewOpenedOnAListStepsWithinIt) {
  QuizQuestion text = Question("Aspirin");
  text.type = QuizType::Text;
  text.question = "Blocks cyclo-oxygenase.";
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder"), Question("Colon"), text})});
  const auto& all = Catalogue().gameData->categories[0].questions;
  screen->LoadResults("", 0);
  // On the page Bladder follows Aspirin; here Next has to give Colon, which shows that the list is
  // followed. The pointers lead into the catalogue, so its data must stay in place while the
  // preview uses them.
  display->ShowQuestions({&all[3], &all[2]}, 0);
  EXPECT_EQ(Shown(), "Aspirin");
  EXPECT_TRUE(display->questionText->gameObject()->activeSelf());
  EXPECT_EQ(display->questionText->text, "Blocks cyclo-oxygenase.");
  EXPECT_FALSE(display->Display->gameObject()->activeSelf());
  display->Next();
  EXPECT_EQ(Shown(), "Colon");
  EXPECT_FALSE(display->questionText->gameObject()->activeSelf());
  display->Next();
  EXPECT_EQ(Shown(), "Aspirin") << "round to the list's first";
  display->Prev();
  EXPECT_EQ(Shown(), "Aspirin") << "Prev stops at the first";
  Tap("Bladder");
  display->Next();
  EXPECT_EQ(Shown(), "Colon") << "a row of the page steps through the page again";
}

// Leaving the search with a preview open and coming back finds the same preview over the same
// rows.
TEST_F(SearchTest, ThePreviewStaysWhenTheScreenIsOpenedAgain) {
  UseCategories({Category("ABCDEAll", {Question("Aorta"), Question("Bladder"), Question("Colon")})});
  screen->Open({});
  Seconds(0.6f);
  Tap("Bladder");
  Frames(1);
  Screen::current = nullptr;
  screen->Open({});
  Seconds(0.6f);
  EXPECT_TRUE(display->gameObject()->activeSelf());
  EXPECT_EQ(Shown(), "Bladder");
  // Aorta here would mean that the preview had lost its place, since stepping from a vanished row
  // starts at the first.
  display->Next();
  EXPECT_EQ(Shown(), "Colon");
}

TEST_F(SearchTest, ALanguageChangeMatchesTheNewLanguage) {
  QuizQuestion liver = Question("Liver");
  liver.classification_SPANISH = "Hígado";
  UseCategories({Category("ABCDEAll", {liver, Question("Lung")})});
  LanguageData spanish{.name = "Español", .tag = "es"};
  // The language is set before the event is raised, so that the rebuild it sets off finds the new
  // one. The corpus built by UseCategories still had the English labels.
  LocalizationManager::currentLanguage = &spanish;
  LocalizationManager::OnLanguageChanged.Raise();
  screen->LoadResults("HÍG", 0);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Hígado"});
  // The Spanish name replaces the English one in the search instead of being added to it.
  screen->LoadResults("liver", 0);
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
}  // namespace Velorin

namespace Velorin {
namespace {

// The scene's own search layout: the mouse wheel over a row scrolls the list behind it.
class SearchLayoutTest : public Testing::ContentWorld {};

TEST_F(SearchLayoutTest, TheWheelOverARowScrollsTheList) {
  StartManagers();
  GameObject* canvas = Build::RootCanvas("Canvas");
  canvas->GetComponent<CanvasScaler>()->Apply(540, 960);
  Screen_Search* screen = BuildSearchLayout(canvas);
  Frames(1);
  auto data = std::make_unique<VelorinGameData>();
  data->categories = {Numbered(60)};
  Catalogue().gameData = std::move(data);
  screen->BuildSearchResults();
  screen->LoadResults("", 0);
  // Lets the new rows be laid out, so that the positions read below are those of the finished
  // list.
  Frames(1);

  auto* list = canvas->Find("Search/Results")->GetComponent<ScrollRect>();
  ASSERT_NE(list, nullptr);
  // 1 is the top of the list and 0 the bottom, so scrolling down lowers the value.
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
  InputEvent wheel;
  wheel.type = InputType::Scroll;
  // The pointer is put over a row, not over bare list, since a row could keep the wheel for
  // itself.
  wheel.position = screen->Content->GetChild(2)->rectTransform()->worldRect().center();
  wheel.scroll = {0, -3};
  world.QueueInput(wheel);
  Frames(1);
  EXPECT_LT(list->verticalNormalizedPosition(), 1) << "the rows pass the wheel on to the list";
}

}  // namespace
}  // namespace Velorin

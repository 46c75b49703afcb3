#pragma once
// The real main scene over the shipped resources with a quiz of questions the test owns: text
// questions (no pictures to wait for) unless a test asks for the catalogue's picture questions.
#include <any>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "content/game_manager.h"
#include "content/quiz_data.h"
#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/engine/game_object.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/answer_btns.h"
#include "play/screen_quiz.h"
#include "scenes/scenes.h"
#include "support/scene_world.h"

namespace Velorin::Testing {

class QuizScene : public SceneWorld {
 protected:
  QuizScene() {
    PlayerPrefs::SetString("LanguageTag", "en");
    Screen_Quiz::timerEnabled = true;
    world.LoadScene(kMainSceneIndex);
    Frames(1);
    quiz = Screen_Quiz::Instance.get();
  }

  // A text question of its own, the same in English and Arabic; kept by the fixture, so its
  // address stays put.
  const QuizQuestion* TextQuestion(const std::string& answer) {
    QuizQuestion& q = owned.emplace_back();
    q.type = QuizType::Text;
    q.question = q.question_ARABIC = "Which structure is " + answer + "?";
    q.answer = q.answer_ARABIC = answer;
    q.classification = q.classification_ARABIC = answer + " (class)";
    return &q;
  }
  GameQuizData Entry(const QuizQuestion* q, std::vector<std::string> wrong = {"W1", "W2", "W3"},
                     std::string category = "AN02 Thorax", std::string sub = "") {
    return GameQuizData(std::move(category), std::move(sub), q, std::move(wrong));
  }
  // A quiz of `count` text questions, answers "A1", "A2"...
  std::vector<GameQuizData> TextQuiz(int count) {
    std::vector<GameQuizData> data;
    for (int i = 1; i <= count; ++i) data.push_back(Entry(TextQuestion("A" + std::to_string(i))));
    return data;
  }
  // Opens the quiz screen with the quiz, lets the first question open (at the end of the first
  // frame) and its buttons pop in (the next frame).
  void Play(std::vector<GameQuizData> data) {
    quiz->Open({std::any(std::move(data))});
    Frames(2);
  }

  AnswerBtns& Button(std::size_t i) { return *quiz->AnswerBtns.at(i)->GetComponent<AnswerBtns>(); }
  AnswerBtns& Right() { return Button(static_cast<std::size_t>(quiz->AnswerIndex)); }
  AnswerBtns& AWrongOne() { return Button(quiz->AnswerIndex == 0 ? 1 : 0); }
  void Tap(AnswerBtns& button) { button.btn->Press(); }
  void Key(Velorin::Key key) {
    InputEvent event;
    event.type = InputType::Key;
    event.key = key;
    world.QueueInput(event);
    Frames(1);
  }
  RecordingBackend& audio() { return *Audio::recording(); }
  GameObject* Find(const std::string& path) { return world.Find(path); }

  std::deque<QuizQuestion> owned;
  Screen_Quiz* quiz = nullptr;
};

}  // namespace Velorin::Testing

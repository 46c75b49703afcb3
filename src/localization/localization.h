#pragma once
// Every UI text of one language, filled from that language's text file "localization/strings-<tag>".
// Keys the file lacks keep these defaults; keys the record lacks are ignored.
#include <map>
#include <string>
#include <tuple>

#include "platform/json/json.h"

namespace Velorin {

struct Localization {
  std::string startQuiz;
  std::string chooseLanguage;
  std::string timerEnabled;
  std::string bonusSection;
  std::string searchTop;
  std::string searchFieldEmpty;
  std::string aboutBody;
  std::string feedbackBody1;
  std::string feedbackPositive_android;
  std::string feedbackPositive_ios;
  std::string feedbackBody2;
  std::string feedbackNegative;
  std::string feedbackBody3;
  std::string version;
  std::string copyright;
  std::string difficultyDialogText;
  std::string question;
  std::string score;
  std::string bestScore;
  std::string areYouNumber1;
  std::string bigDeal;
  std::string btn_ResumeQuiz;
  std::string btn_QuitQuiz;
  std::string btn_StartQuiz;
  std::string btn_GlobalRanking;
  std::string btn_FriendRanking;
  std::string btn_EasyCategory = "Easy";
  std::string btn_MediumCategory = "Medium";
  std::string btn_HardCategory = "Hard";
  std::string btn_ExpertCategory = "Expert";
  std::string btn_PathologyOnly = "Pathology Only";
  std::string pause;
  std::string Leaderboard;
  std::string Congrats;
  std::string About;
  std::string Feedback;
  std::string menuHome;
  std::string menuLanguage;
  std::string menuSound;
  std::string menuClose;
  std::string loginInstruction;
  std::string leaderboardLogin;
  std::string share;
  std::string shareSaved;
  std::string leaderboardOffline;
  std::string YourScore;
  std::string AmountCorrect;
  std::string Next;
  std::string TryBeatingMe;
  std::string SmartyPants;
  std::string Correct;
  std::string Quiz;
  std::string ReviewList;
  std::string TranslationDisclaimer;
  // The review of what is due: the home entry's word before the count, the results' title, and
  // the word before a structure's days until it comes back.
  std::string reviewDueToday;
  std::string reviewTitle;
  std::string reviewNextIn;
  // The search screen's word for a query that matches nothing, and the words that tell a result's
  // picture from the others of its region: by the words of the picture's file name (one word, or
  // two joined by "_"), and "{0}" of viewStrip for a strip's number.
  std::string searchNoResults;
  std::map<std::string, std::string> views;
  std::string viewStrip;

  using L = Localization;
  static constexpr auto kFields = std::make_tuple(
      JsonField("startQuiz", &L::startQuiz), JsonField("chooseLanguage", &L::chooseLanguage),
      JsonField("timerEnabled", &L::timerEnabled), JsonField("bonusSection", &L::bonusSection),
      JsonField("searchTop", &L::searchTop), JsonField("searchFieldEmpty", &L::searchFieldEmpty),
      JsonField("aboutBody", &L::aboutBody), JsonField("feedbackBody1", &L::feedbackBody1),
      JsonField("feedbackPositive_android", &L::feedbackPositive_android),
      JsonField("feedbackPositive_ios", &L::feedbackPositive_ios),
      JsonField("feedbackBody2", &L::feedbackBody2), JsonField("feedbackNegative", &L::feedbackNegative),
      JsonField("feedbackBody3", &L::feedbackBody3), JsonField("version", &L::version),
      JsonField("copyright", &L::copyright), JsonField("difficultyDialogText", &L::difficultyDialogText),
      JsonField("question", &L::question), JsonField("score", &L::score),
      JsonField("bestScore", &L::bestScore), JsonField("areYouNumber1", &L::areYouNumber1),
      JsonField("bigDeal", &L::bigDeal), JsonField("btn_ResumeQuiz", &L::btn_ResumeQuiz),
      JsonField("btn_QuitQuiz", &L::btn_QuitQuiz), JsonField("btn_StartQuiz", &L::btn_StartQuiz),
      JsonField("btn_GlobalRanking", &L::btn_GlobalRanking),
      JsonField("btn_FriendRanking", &L::btn_FriendRanking),
      JsonField("btn_EasyCategory", &L::btn_EasyCategory),
      JsonField("btn_MediumCategory", &L::btn_MediumCategory),
      JsonField("btn_HardCategory", &L::btn_HardCategory),
      JsonField("btn_ExpertCategory", &L::btn_ExpertCategory),
      JsonField("btn_PathologyOnly", &L::btn_PathologyOnly), JsonField("pause", &L::pause),
      JsonField("Leaderboard", &L::Leaderboard), JsonField("Congrats", &L::Congrats),
      JsonField("About", &L::About), JsonField("Feedback", &L::Feedback), JsonField("menuHome", &L::menuHome),
      JsonField("menuLanguage", &L::menuLanguage), JsonField("menuSound", &L::menuSound),
      JsonField("menuClose", &L::menuClose), JsonField("loginInstruction", &L::loginInstruction),
      JsonField("leaderboardLogin", &L::leaderboardLogin), JsonField("share", &L::share),
      JsonField("shareSaved", &L::shareSaved), JsonField("leaderboardOffline", &L::leaderboardOffline),
      JsonField("YourScore", &L::YourScore), JsonField("AmountCorrect", &L::AmountCorrect),
      JsonField("Next", &L::Next), JsonField("TryBeatingMe", &L::TryBeatingMe),
      JsonField("SmartyPants", &L::SmartyPants), JsonField("Correct", &L::Correct),
      JsonField("Quiz", &L::Quiz), JsonField("ReviewList", &L::ReviewList),
      JsonField("TranslationDisclaimer", &L::TranslationDisclaimer),
      JsonField("reviewDueToday", &L::reviewDueToday), JsonField("reviewTitle", &L::reviewTitle),
      JsonField("reviewNextIn", &L::reviewNextIn), JsonField("searchNoResults", &L::searchNoResults),
      JsonField("views", &L::views), JsonField("viewStrip", &L::viewStrip));
};

}  // namespace Velorin

// The search screen's costs on a generated catalogue of 10,000 questions in seven languages:
// one keystroke (a new query in the field, through the frame that lays the first page out), the
// empty query that lists everything, building the corpus and a language change.
#include <benchmark/benchmark.h>

#include "content/game_manager.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/resources/resources.h"
#include "platform/text/text_culture.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/input_field.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/screen_search.h"

namespace Velorin {
namespace {

constexpr int kQuestions = 10000;
constexpr int kPerCategory = 1000;
constexpr const char* kWords[] = {"Femur",    "Tibia",  "Artery",  "Vein",    "Nerve", "Muscle", "Tendon",
                                  "Ligament", "Cortex", "Lobe",    "Gland",   "Duct",  "Valve",  "Ventricle",
                                  "Atrium",   "Sinus",  "Foramen", "Process", "Fossa", "Bursa"};
constexpr int kWordCount = static_cast<int>(std::size(kWords));

VelorinGameData MakeCatalogue() {
  VelorinGameData data;
  for (int c = 0; c < kQuestions / kPerCategory; ++c) {
    QuizCategory category;
    category.name = "ABCDECategory " + std::to_string(c);
    for (int j = 0; j < kPerCategory; ++j) {
      const int i = c * kPerCategory + j;
      QuizQuestion q;
      const std::string picture = "picture-" + std::to_string(i / 6) + ".jpg";
      for (std::string* f : {&q.question, &q.question_SPANISH, &q.question_FRENCH, &q.question_ITALIAN,
                             &q.question_ARABIC, &q.question_CHINESE, &q.question_RUSSIAN})
        *f = picture;
      const std::string label = std::string(kWords[i % kWordCount]) + " of the " +
                                kWords[(i * 7 + 3) % kWordCount] + " (" + std::to_string(i) + ")";
      const char* tags[] = {"", " es", " fr", " it", " ar", " zh", " ru"};
      int n = 0;
      for (std::string* f :
           {&q.classification, &q.classification_SPANISH, &q.classification_FRENCH, &q.classification_ITALIAN,
            &q.classification_ARABIC, &q.classification_CHINESE, &q.classification_RUSSIAN})
        *f = label + tags[n++];
      q.answer = label;
      q.pin = {0.5f, 0.5f};
      category.questions.push_back(std::move(q));
    }
    data.categories.push_back(std::move(category));
  }
  return data;
}

// The real search layout under a canvas, with the catalogue and its corpus, the screen shown.
struct SearchWorld {
  World world;
  Screen_Search* screen = nullptr;
  SearchWorld() {
    TextCulture::SetLocale("en");
    Resources::SetRoot(VELORIN_RESOURCES);
    Log::SetSink([](const LogLine&) {});  // every row logs a line
    auto* lm = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    lm->Languages = DefaultLanguages();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject* canvas = Build::RootCanvas("Canvas");
    screen = BuildSearchLayout(canvas);
    // The catalogue loads the shipped pack when it starts; the generated one replaces it after.
    world.Step(1.0f / 60);
    gm->gameData = std::make_unique<VelorinGameData>(MakeCatalogue());
    screen->BuildSearchResults();
    world.Step(1.0f / 60);
  }
  ~SearchWorld() { Log::SetSink({}); }
  void Frame() { world.Step(1.0f / 60); }
};

// The same keystroke through a whole headless frame at 540 × 960: layout, the rows' texts laid
// out and rasterised, and the picture drawn by the software renderer.
void BM_KeystrokeDrawn(benchmark::State& state) {
  SearchWorld w;
  HeadlessFrontend frontend{w.world, FrontendOptions{.drawEveryFrame = true}};
  auto* scaler = w.world.Find("Canvas")->GetComponent<CanvasScaler>();
  frontend.SetResizeHandler([scaler](int width, int height) {
    scaler->Apply(static_cast<float>(width), static_cast<float>(height));
  });
  frontend.Step();
  const char* queries[] = {"femur", "tibia artery"};
  int n = 0;
  for (auto _ : state) {
    w.screen->SearchString->SetText(queries[n++ % 2]);
    frontend.Step();
  }
}
BENCHMARK(BM_KeystrokeDrawn)->Unit(benchmark::kMillisecond);

// A new query typed into the field, through the frame that lays its first page out (and
// destroys the previous page's rows), without drawing; the queries alternate so that each one
// is new.
void BM_Keystroke(benchmark::State& state) {
  SearchWorld w;
  const char* queries[] = {"femur", "tibia artery"};
  int n = 0;
  for (auto _ : state) {
    w.screen->SearchString->SetText(queries[n++ % 2]);
    w.Frame();
  }
  state.counters["results"] = static_cast<double>(w.screen->results.size());
  state.counters["rows"] = static_cast<double>(w.screen->Content->childCount());
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

// The empty query, which lists the whole corpus, through its frame; a query that matches
// nothing clears it between rounds, outside the timing.
void BM_EmptyQuery(benchmark::State& state) {
  SearchWorld w;
  for (auto _ : state) {
    state.PauseTiming();
    w.screen->SearchString->SetText("zzz");
    w.Frame();
    state.ResumeTiming();
    w.screen->SearchString->SetText("");
    w.Frame();
  }
  state.counters["results"] = static_cast<double>(w.screen->results.size());
}
BENCHMARK(BM_EmptyQuery)->Unit(benchmark::kMillisecond);

// Matching alone: a two-word query over the prepared keys, without building rows.
void BM_MatchOnly(benchmark::State& state) {
  SearchWorld w;
  w.screen->itemsPerPage = 0;
  const char* queries[] = {"femur", "tibia artery"};
  int n = 0;
  for (auto _ : state) w.screen->LoadResults(queries[n++ % 2], 0);
}
BENCHMARK(BM_MatchOnly)->Unit(benchmark::kMillisecond);

// Once after loading: the corpus, sorted, with its upper-cased keys.
void BM_BuildCorpus(benchmark::State& state) {
  SearchWorld w;
  for (auto _ : state) w.screen->BuildSearchResults();
}
BENCHMARK(BM_BuildCorpus)->Unit(benchmark::kMillisecond);

// A language change prepares the keys again.
void BM_LanguageChange(benchmark::State& state) {
  SearchWorld w;
  for (auto _ : state) LocalizationManager::OnLanguageChanged.Raise();
}
BENCHMARK(BM_LanguageChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Velorin

BENCHMARK_MAIN();

// The catalogue's costs on a large generated catalogue: loading the quiz data file (next to the
// raw read of the same bytes, with the peak memory), preparing the longest quiz the way the
// difficulty popup does (there and over the shipped pack), and listing the difficulties of a
// category with 50 sub-categories.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/json/json.h"
#include "platform/resources/resources.h"
#include "platform/text/text_culture.h"

namespace Velorin {
namespace {

constexpr int kCategories = 10;
constexpr int kQuestionsPerCategory = 1000;
constexpr int kStructuresPerPicture = 6;
constexpr int kSubCategories = 50;

std::string Words(const std::string& stem, int i) {
  return stem + " " + std::to_string(i) + " with a few more words in it";
}

VelorinGameData MakeCatalogue() {
  VelorinGameData data;
  for (int c = 0; c < kCategories; ++c) {
    QuizCategory category;
    category.name = "ABCDECategory " + std::to_string(c);
    category.localized = {"Category", "Categoría", "Catégorie", "Categoria", "类别", "Категория", "فئة"};
    for (int i = 0; i < kQuestionsPerCategory; ++i) {
      QuizQuestion q;
      std::string picture =
          "picture-" + std::to_string(c) + "-" + std::to_string(i / kStructuresPerPicture) + ".jpg";
      for (std::string* f : {&q.question, &q.question_SPANISH, &q.question_FRENCH, &q.question_ITALIAN,
                             &q.question_ARABIC, &q.question_CHINESE, &q.question_RUSSIAN})
        *f = picture;
      int n = 0;
      for (std::string* f : {&q.answer, &q.answer_SPANISH, &q.answer_FRENCH, &q.answer_ITALIAN,
                             &q.answer_ARABIC, &q.answer_CHINESE, &q.answer_RUSSIAN})
        *f = Words("Structure", i * 10 + n++);
      for (std::string* f :
           {&q.classification, &q.classification_SPANISH, &q.classification_FRENCH, &q.classification_ITALIAN,
            &q.classification_ARABIC, &q.classification_CHINESE, &q.classification_RUSSIAN})
        *f = Words("Label", i * 10 + n++);
      q.pin = {0.1f + 0.0001f * static_cast<float>(i), 0.5f};
      q.subCategory = "Sub " + std::to_string(i % kSubCategories);
      q.subCategory_SPANISH = "Sub es " + std::to_string(i % kSubCategories);
      q.wikipediaUrl = "https://example.org/wiki/Structure_" + std::to_string(i);
      category.questions.push_back(std::move(q));
    }
    data.categories.push_back(std::move(category));
  }
  for (int i = 0; i < kCategories * kQuestionsPerCategory / kStructuresPerPicture; ++i)
    data.images.push_back({"picture-" + std::to_string(i) + ".jpg", "Drawn for the benchmark"});
  return data;
}

const std::string& CatalogueText() {
  static const std::string text = Json::Write(MakeCatalogue(), JsonStyle::Indented);
  return text;
}

const std::filesystem::path& CatalogueFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "velorin_content_bench.txt";
    std::ofstream(p, std::ios::binary) << CatalogueText();
    return p;
  }();
  return path;
}

double HeapInUseMB() { return static_cast<double>(mallinfo2().uordblks) / 1e6; }

void BM_RawRead(benchmark::State& state) {
  const auto& path = CatalogueFile();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    benchmark::DoNotOptimize(buffer.str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CatalogueText().size()));
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

void BM_LoadCatalogue(benchmark::State& state) {
  const auto& path = CatalogueFile();
  double heldMB = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    buffer = {};
    double before = HeapInUseMB();
    auto data = Json::Read<VelorinGameData>(text);
    heldMB = HeapInUseMB() - before;  // what the loaded records keep
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CatalogueText().size()));
  state.counters["file_MB"] = static_cast<double>(CatalogueText().size()) / 1e6;
  state.counters["records_MB"] = heldMB;
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

// A world with the two content managers over the generated catalogue.
struct Catalogue {
  World world;
  GameManager* gm = nullptr;
  Catalogue() {
    TextCulture::SetLocale("en");
    auto* lm = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    lm->Languages.push_back(LanguageData{"English", "en", nullptr, nullptr, false});
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->gameData = std::make_unique<VelorinGameData>(MakeCatalogue());
    Log::SetSink([](const LogLine&) {});  // the drawing logs every pick
  }
  ~Catalogue() { Log::SetSink({}); }
};

// The difficulty popup's drawing of its longest quiz: one new question and its wrong answers at
// a time. The seed is fixed, so every run draws the same quiz; the "quiz" counter is a short
// fingerprint of what was drawn, to compare between builds.
std::vector<GameQuizData> PrepareQuiz(const GameManager& gm, const std::string& category, int count) {
  std::vector<const QuizQuestion*> picked;
  std::vector<GameQuizData> quiz;
  for (int i = 0; i < count; ++i) {
    const QuizQuestion* q = gm.GetNewQuestion(category, "", picked, count);
    if (!q) break;
    quiz.emplace_back(category, "", q, gm.GetWrongAnswers(category, "", *q));
    picked.push_back(q);
  }
  return quiz;
}

double Fingerprint(const std::vector<GameQuizData>& quiz) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](const std::string& text) {
    for (unsigned char c : text + "\n") hash = (hash ^ c) * 1099511628211ull;
  };
  for (const GameQuizData& q : quiz) {
    add(q.Question->ClassificationText());
    for (const std::string& wrong : q.WrongAnswers) add(wrong);
  }
  return static_cast<double>(hash & 0xFFFFFFFFFFFFull);  // exact in a double
}

constexpr std::uint32_t kSeed = 20240611;

void BM_PrepareLongestQuiz(benchmark::State& state) {
  Catalogue c;
  const std::string category = "ABCDECategory 3";
  std::vector<GameQuizData> quiz;
  for (auto _ : state) {
    Random::InitState(kSeed);
    quiz = PrepareQuiz(*c.gm, category, 150);
    benchmark::DoNotOptimize(quiz);
  }
  state.counters["quiz"] = Fingerprint(quiz);
}
BENCHMARK(BM_PrepareLongestQuiz)->Unit(benchmark::kMillisecond);

// The first quiz after the catalogue is loaded, which also builds the category's answer index.
void BM_PrepareFirstLongestQuiz(benchmark::State& state) {
  Catalogue c;
  const VelorinGameData original = *c.gm->gameData;
  const std::string category = "ABCDECategory 3";
  for (auto _ : state) {
    state.PauseTiming();
    c.gm->gameData = std::make_unique<VelorinGameData>(original);
    Random::InitState(kSeed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PrepareQuiz(*c.gm, category, 150));
  }
}
BENCHMARK(BM_PrepareFirstLongestQuiz)->Unit(benchmark::kMillisecond);

// The same over the shipped pack: a category whose pictures carry several structures each, with
// a pathology companion mixed in.
void BM_PrepareLongestQuizShipped(benchmark::State& state) {
  Resources::SetRoot(VELORIN_RESOURCES);
  Catalogue c;
  c.gm->LoadGameData();
  if (!c.gm->HasData()) {
    state.SkipWithError("no shipped pack");
    return;
  }
  std::vector<GameQuizData> quiz;
  for (auto _ : state) {
    Random::InitState(kSeed);
    quiz = PrepareQuiz(*c.gm, "AN02 Thorax", 150);
    benchmark::DoNotOptimize(quiz);
  }
  state.counters["quiz"] = Fingerprint(quiz);
}
BENCHMARK(BM_PrepareLongestQuizShipped)->Unit(benchmark::kMillisecond);

void BM_GenerateDifficulties(benchmark::State& state) {
  Catalogue c;
  for (auto _ : state) benchmark::DoNotOptimize(c.gm->GenerateDifficulties("ABCDECategory 3"));
}
BENCHMARK(BM_GenerateDifficulties)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Velorin

BENCHMARK_MAIN();

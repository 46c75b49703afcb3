// Loading a quiz-data-sized document (about 10 MB): reading the bytes, simdjson's parse alone (the
// DOM, and the On-Demand walk the mapper makes), and the object mapper filling records. The mapper
// should stay within three times the parse.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/quiz_data.h"
#include "platform/json/json.h"

namespace {

// The quiz content's own records.
using BenchType = Velorin::QuizType;
using BenchQuestion = Velorin::QuizQuestion;
using BenchCategory = Velorin::QuizCategory;
using BenchGameData = Velorin::VelorinGameData;

// Size is estimated, not measured: each question adds a flat 2400 to the count, and both loops
// stop once it reaches targetBytes. For 10,000,000 that gives 4167 questions, so 16 full
// categories of 250 and a last one of 167. Nothing is random, so every run builds the same data.
BenchGameData MakeGameData(std::size_t targetBytes) {
  BenchGameData data;
  std::size_t bytes = 0;
  for (int c = 0; bytes < targetBytes; ++c) {
    // The reference serves only this round of the loop, as adding the next category may move the
    // earlier ones.
    BenchCategory& category = data.categories.emplace_back();
    std::string n = std::to_string(c);
    category.name = "00" + n + "_ Region " + n;
    category.localized = {"Region " + n, "Región " + n,  "Région " + n, "Regione " + n,
                          "区域 " + n,   "Область " + n, "المنطقة " + n};
    for (int q = 0; q < 250 && bytes < targetBytes; ++q) {
      BenchQuestion& question = category.questions.emplace_back();
      // Category and question index together, such as 3_17, keep the texts built from it distinct
      // across the document.
      std::string id = n + "_" + std::to_string(q);
      std::string picture = "structure_" + id + ".jpg";
      // Indices 9, 19, 29 and so on become text questions, 25 in a full category of 250.
      question.type = q % 10 == 9 ? BenchType::Text : BenchType::Image;
      question.question = question.question_SPANISH = question.question_FRENCH = question.question_ITALIAN =
          question.question_ARABIC = question.question_CHINESE = question.question_RUSSIAN = picture;
      question.answer = "Lateral epicondyle " + id;
      question.answer_SPANISH = "Epicóndilo lateral " + id;
      question.answer_FRENCH = "Épicondyle latéral " + id;
      question.answer_ITALIAN = "Epicondilo laterale " + id;
      question.answer_ARABIC = "اللقيمة الجانبية " + id;
      question.answer_CHINESE = "外上髁 " + id;
      question.answer_RUSSIAN = "Латеральный надмыщелок " + id;
      question.classification = "Humerus: lateral epicondyle " + id;
      question.classification_SPANISH = "Húmero: epicóndilo lateral " + id;
      question.classification_FRENCH = "Humérus : épicondyle latéral " + id;
      question.classification_ITALIAN = "Omero: epicondilo laterale " + id;
      question.classification_ARABIC = "العضد: اللقيمة الجانبية " + id;
      question.classification_CHINESE = "肱骨：外上髁 " + id;
      question.classification_RUSSIAN = "Плечевая кость: латеральный надмыщелок " + id;
      // The horizontal position runs from 0.1 to 0.89 and starts over every 80 questions: q = 85
      // gives 0.1 + 0.05 = 0.15.
      question.pin = {0.1f + static_cast<float>(q % 80) / 100.0f, 0.35f};
      question.isPathology = q % 7 == 0;
      question.wikipediaUrl = "https://en.wikipedia.org/wiki/Lateral_epicondyle_of_the_humerus";
      // A third of the questions (84 of 250) carry a sub-category; the rest keep the fields'
      // defaults, so the records are not all of one shape.
      if (q % 3 == 0) {
        question.subCategory = "Upper limb";
        question.subCategory_GREEK = "Άνω άκρο";
        question.subCategory_SPANISH = "Miembro superior";
        question.subCategory_FRENCH = "Membre supérieur";
        question.subCategory_ITALIAN = "Arto superiore";
        question.subCategory_ARABIC = "الطرف العلوي";
        question.subCategory_CHINESE = "上肢";
        question.subCategory_RUSSIAN = "Верхняя конечность";
      }
      data.images.push_back({picture, "Photo by a contributor, CC BY-SA 4.0, image " + id});
      bytes += 2400;  // about what one question and its image line take, indented
    }
  }
  return data;
}

// Built on the first call and kept for the whole process. The benchmarks call it before their
// timed loops, directly or through DocumentFile(), so generating and writing the text is not
// measured.
const std::string& Document() {
  static const std::string document =
      Velorin::Json::Write(MakeGameData(10'000'000), Velorin::JsonStyle::Indented);
  return document;
}

const std::filesystem::path& DocumentFile() {
  static const std::filesystem::path path = [] {
    auto file = std::filesystem::temp_directory_path() / "velorin_json_bench.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(file, std::ios::binary) << Document();
    return file;
  }();
  return path;
}

// Call it after the timed loop, when the iteration count is final. Bytes processed are iterations
// times the document's size, and MB means 1,000,000 bytes.
void SetThroughput(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
  state.counters["MB"] = static_cast<double>(Document().size()) / 1e6;
}

void BM_ReadFile(benchmark::State& state) {
  const auto& path = DocumentFile();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    // Sizing the string also fills it with zeros, so the timing covers opening, the size query,
    // allocation and fill as well as the read.
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  SetThroughput(state);
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// A fresh parser each time, as the mapper does.
void BM_SimdjsonParse(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // With this overload simdjson copies the text into its own padded buffer, so the copy is part
    // of the figure. A non-zero error code counts as failure.
    if (parser.parse(text.data(), text.size()).get(root)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
  SetThroughput(state);
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);

// Parse and visit every value, touching each string: all the mapper does except storing.
std::size_t Walk(simdjson::dom::element element) {
  // The sum exists to make every value and key count towards a result. For {"a":[1,"bc"]} it is 1
  // for the key, 1 for the number and 2 for the string: 4. The unchecked getters rely on the type
  // the switch has just matched.
  switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
      simdjson::dom::object object = element.get_object().value_unsafe();
      std::size_t sum = 0;
      for (auto member : object) sum += member.key.size() + Walk(member.value);
      return sum;
    }
    case simdjson::dom::element_type::ARRAY: {
      simdjson::dom::array array = element.get_array().value_unsafe();
      std::size_t sum = 0;
      for (auto item : array) sum += Walk(item);
      return sum;
    }
    case simdjson::dom::element_type::STRING:
      return element.get_string().value_unsafe().size();
    default:
      return 1;
  }
}

void BM_SimdjsonParseAndWalk(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) state.SkipWithError("parse failed");
    // Using the sum keeps the compiler from dropping the walk. The gap to BM_SimdjsonParse is the
    // cost of visiting the DOM.
    benchmark::DoNotOptimize(Walk(root));
  }
  SetThroughput(state);
}
BENCHMARK(BM_SimdjsonParseAndWalk)->Unit(benchmark::kMillisecond);

// On-Demand's walk over every value, touching each string where it stands: the pass the mapper
// makes, without storing anything.
std::size_t WalkOnDemand(simdjson::ondemand::value value) {
  switch (value.type().value_unsafe()) {
    case simdjson::ondemand::json_type::object: {
      std::size_t sum = 0;
      for (auto member : value.get_object().value_unsafe()) {
        simdjson::ondemand::field field = std::move(member).value_unsafe();
        // Counts 1 per key, whatever its length, without unescaping it.
        sum += field.key().raw() != nullptr;
        sum += WalkOnDemand(field.value());
      }
      return sum;
    }
    case simdjson::ondemand::json_type::array: {
      std::size_t sum = 0;
      for (auto item : value.get_array().value_unsafe()) sum += WalkOnDemand(std::move(item).value_unsafe());
      return sum;
    }
    case simdjson::ondemand::json_type::string:
      // The raw token includes the quotes and leaves escapes undecoded, so this total differs from
      // Walk's for the same document.
      return value.raw_json_token().size();
    default:
      return 1;
  }
}

void BM_SimdjsonOnDemandWalk(benchmark::State& state) {
  // On-Demand reads in blocks that may run past the end of the text, so it needs a padded buffer.
  // The copy is made once, outside the timing.
  const simdjson::padded_string text(Document());
  for (auto _ : state) {
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::value root;
    // iterate only indexes the structure; values are parsed as the walk reaches them. get_value
    // runs only if iterate succeeded, and needs an object or array at the root.
    if (parser.iterate(text).get(document) || document.get_value().get(root))
      state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(WalkOnDemand(root));
  }
  SetThroughput(state);
}
BENCHMARK(BM_SimdjsonOnDemandWalk)->Unit(benchmark::kMillisecond);

// The parse with its buffers already allocated: simdjson's best case.
void BM_SimdjsonParseReusedParser(benchmark::State& state) {
  const std::string& text = Document();
  // Declared outside the loop so that buffers allocated by the first parse serve the later ones.
  // Each parse invalidates the previous root, which is why root lives inside the loop.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
  SetThroughput(state);
}
BENCHMARK(BM_SimdjsonParseReusedParser)->Unit(benchmark::kMillisecond);

void BM_MapperRead(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    // The optional lets the records be destroyed by an explicit reset while the timer is paused; a
    // plain local would be freed at the end of the round, inside the timing.
    std::optional<Velorin::Result<BenchGameData>> data = Velorin::Json::Read<BenchGameData>(text);
    if (!data->ok()) state.SkipWithError(data->error().c_str());
    benchmark::DoNotOptimize(*data);
    // Freeing the records is not part of loading them.
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  SetThroughput(state);
}
BENCHMARK(BM_MapperRead)->Unit(benchmark::kMillisecond);

void BM_MapperWrite(benchmark::State& state) {
  // Parsed once before the loop, so only writing is timed.
  auto data = Velorin::Json::Read<BenchGameData>(Document());
  auto style = state.range(0) ? Velorin::JsonStyle::Indented : Velorin::JsonStyle::Compact;
  std::size_t written = 0;
  for (auto _ : state) {
    std::string text = Velorin::Json::Write(data.value(), style);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  // Uses the size actually written instead of SetThroughput, because compact output is shorter
  // than the indented Document().
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
  state.counters["MB"] = static_cast<double>(written) / 1e6;
}
// Argument 0 measures compact output and 1 indented.
BENCHMARK(BM_MapperWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

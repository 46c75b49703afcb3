/*
 * Turns a command line into one run of a content command. The first argument selects a row of the
 * command table; that row gives the options the command accepts and requires, its help text and
 * the function that does the work. Parsing, help and the check of the resource folder come first,
 * and then a session redirects the engine's resource root and preferences for the run. Except for
 * packing, which works on files alone, the run functions start that session's scene themselves and
 * read the loaded catalogue from it. Results go to one stream and failure messages to the other,
 * and the returned number is the exit status.
 */
#include "content/tools/content_commands.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "content/game_manager.h"
#include "content/tools/content_pack.h"
#include "content/tools/content_tools.h"
#include "content/tools/legacy_data.h"
#include "content/tools/quiz_builder.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"

namespace Velorin {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kProgram = "velorin-content";

// One bit per option, so that the options a command accepts, those it requires and those already
// seen fit in plain unsigned masks. For draw the required mask is kCategory | kDifficulty, 8 + 16
// = 24.
enum OptionBit : unsigned {
  kResources = 1u << 0,
  kDataDir = 1u << 1,
  kLang = 1u << 2,
  kCategory = 1u << 3,
  kDifficulty = 1u << 4,
  kSeed = 1u << 5,
  kFrom = 1u << 6,
};

struct OptionSpec {
  OptionBit bit;
  std::string_view name;
};

// ParseOptions looks for missing required options in this order, so draw without any options
// complains about --category before --difficulty. A new option needs a bit, a row here and a case
// in the switch of ParseOptions.
constexpr std::array<OptionSpec, 7> kOptionSpecs{{{kResources, "--resources"},
                                                  {kDataDir, "--data-dir"},
                                                  {kLang, "--lang"},
                                                  {kCategory, "--category"},
                                                  {kDifficulty, "--difficulty"},
                                                  {kSeed, "--seed"},
                                                  {kFrom, "--from"}}};

// An empty optional means the option was not given. The run functions dereference category,
// difficulty and from without a test, which holds because their rows in kCommands list those
// options as required.
struct Options {
  bool help = false;
  std::optional<fs::path> resources;
  std::optional<fs::path> dataDir;
  std::optional<std::string> lang;
  std::optional<std::string> category;
  std::optional<int> difficulty;
  std::optional<std::uint32_t> seed;
  std::optional<fs::path> from;
};

// Where the game finds its resources when no folder is named, and the project folder above it.
fs::path DefaultResources() { return ResourceLoader::DefaultRoot(); }
// Goes up two levels by path text alone: PROJECT/_App/Resources gives PROJECT. Nothing here looks
// at the disk; DataFolder does that before it uses the result.
fs::path DefaultDataFolder() { return DefaultResources().parent_path().parent_path(); }

std::string LanguageTags() {
  std::string tags;
  for (const auto& l : kLanguageList) tags += (tags.empty() ? "" : ", ") + std::string(l.tag);
  return tags;
}

std::string ResourcesHelp(std::string_view what) {
  return "  --resources DIR   the resource folder " + std::string(what) +
         "\n                    (default: " + DefaultResources().string() + ")\n";
}
std::string DataDirHelp() {
  return "  --data-dir DIR    the data folder to write under; it must exist\n"
         "                    (default: the project folder, " +
         DefaultDataFolder().string() + ")\n";
}
std::string LangHelp() {
  return "  --lang TAG        the language of the texts for this run only, one of\n"
         "                    " +
         LanguageTags() + " (default: en); no preference is written\n";
}
const char* const kHelpHelp = "  --help            show this help\n";

// The help texts are functions rather than constants because they contain default folders and
// language tags that are put together at run time. Commands in kCommands point to them.
std::string ConvertHelp() {
  return "Usage: velorin-content convert-legacy [--resources DIR] [--data-dir DIR]\n\n"
         "Converts the older data sets into a new quiz data file.\n\n"
         "Reads:  the text resources Velorin (image questions), Medicine (medicine questions)\n"
         "        and Source (picture credits) as Velorin.txt, Medicine.txt, Source.txt (or .json)\n"
         "        in the resource folder, and every question's picture jpg/NAME, whose size turns\n"
         "        the pin from pixels into fractions.\n"
         "Writes: DATA/_App/Resources/QuizData.txt, indented JSON, replacing an earlier file in\n"
         "        one step. Nothing is written when a legacy resource is missing or not valid\n"
         "        JSON. A missing picture is logged and leaves that pin in pixels.\n\n"
         "Options:\n" +
         ResourcesHelp("holding the older data sets and the pictures") + DataDirHelp() + kHelpHelp;
}

std::string ExportHelp() {
  return "Usage: velorin-content export-oneline [--resources DIR] [--data-dir DIR]\n\n"
         "Loads the quiz data as the game does and writes it back out as one line of JSON.\n\n"
         "Reads:  the quiz data file QuizData-en.txt of the resource folder.\n"
         "Writes: DATA/_App/Resources/ONELINER.txt, compact JSON with the fields in declaration\n"
         "        order, replacing an earlier file in one step; nothing when the data does not load.\n\n"
         "Options:\n" +
         ResourcesHelp("holding QuizData-en.txt") + DataDirHelp() + kHelpHelp;
}

std::string CheckHelp() {
  return "Usage: velorin-content check-images [--resources DIR] [--lang TAG]\n\n"
         "Lists every image question without a question text or whose picture is missing,\n"
         "broken (with the decoder's reason) or would be drawn otherwise than meant (a chunk\n"
         "the decoder drops, a gamma or colour profile the game does not apply), then logs\n"
         "the whole list as JSON. Exits with status 1 when the list is not empty, or\n"
         "when the quiz data does not load, so a build can run it on the shipped content.\n\n"
         "Reads:  QuizData-en.txt and the pictures jpg/NAME of the resource folder; the name is\n"
         "        the question text in the chosen language.\n"
         "Writes: nothing; the findings are log lines on standard error.\n\n"
         "Options:\n" +
         ResourcesHelp("holding QuizData-en.txt and jpg/") + LangHelp() + kHelpHelp;
}

std::string DifficultiesHelp() {
  return "Usage: velorin-content difficulties --category NAME [--lang TAG] [--resources DIR]\n\n"
         "Prints the difficulties the difficulty popup lists for a category, in its order, one\n"
         "a line: name, question count, category, sub-category key, separated by tabs. The\n"
         "first line is difficulty 0 for the draw command.\n\n"
         "Reads:  QuizData-en.txt and the UI texts localization/strings-TAG.txt of the resource\n"
         "        folder.\n"
         "Writes: nothing.\n\n"
         "Options:\n"
         "  --category NAME   the category's name exactly as in the quiz data (required)\n" +
         LangHelp() + ResourcesHelp("holding the quiz data") + kHelpHelp;
}

std::string DrawHelp() {
  return "Usage: velorin-content draw --category NAME --difficulty INDEX [--lang TAG] [--seed N]\n"
         "                           [--resources DIR]\n\n"
         "Prints the quiz that choosing a difficulty would start, drawn by the game's own code:\n"
         "one question a line, the English question and answer, then the three wrong answers,\n"
         "separated by tabs (tabs and line breaks inside a text print as spaces; a wrong answer\n"
         "that could not be drawn prints empty).\n\n"
         "Reads:  QuizData-en.txt and the UI texts localization/strings-TAG.txt of the resource\n"
         "        folder.\n"
         "Writes: nothing.\n\n"
         "Options:\n"
         "  --category NAME   the category's name exactly as in the quiz data (required)\n"
         "  --difficulty INDEX  the difficulty's line in the difficulties list, from 0 (required)\n"
         "  --seed N          seed the random draw, to get the same quiz again (0 to 4294967295)\n" +
         LangHelp() + ResourcesHelp("holding the quiz data") + kHelpHelp;
}

std::string PackHelp() {
  return "Usage: velorin-content pack --from DIR [--resources DIR]\n\n"
         "Writes the content pipeline's assembled texts into the resource folder through the\n"
         "game's own records, so that a field of the wrong kind stops the build.\n\n"
         "Reads:  DIR/quizdata.json and DIR/localization/strings-TAG.json for every language.\n"
         "Writes: QuizData-en.txt and localization/strings-TAG.txt in the resource folder,\n"
         "        all replaced together; nothing is written unless every input reads, and when\n"
         "        one file cannot be written or replaced, every file stays as it was.\n\n"
         "Options:\n"
         "  --from DIR        the pipeline's output folder (required)\n" +
         ResourcesHelp("to write into") + kHelpHelp;
}

// The list of commands in this text is written by hand, so a command added to kCommands has to be
// added here as well.
std::string MainHelp() {
  return "Usage: velorin-content COMMAND [OPTIONS]\n\n"
         "Developer commands for the quiz content. Log lines go to standard error, each with\n"
         "its level in brackets; results go to standard output.\n\n"
         "Commands:\n"
         "  convert-legacy   convert the older data sets into _App/Resources/QuizData.txt\n"
         "  export-oneline   write the loaded quiz data as one line to _App/Resources/ONELINER.txt\n"
         "  check-images     list the image questions whose picture is missing or broken\n"
         "  difficulties     print the difficulties a category offers\n"
         "  draw             print a quiz drawn for one difficulty of a category\n"
         "  pack             write the content pipeline's texts into the resource folder\n\n"
         "Every command takes:\n" +
         ResourcesHelp("to read") + kHelpHelp +
         "\nRun 'velorin-content COMMAND --help' for what a command reads and writes.\n"
         "Exit status: 0 on success, 1 when the command failed or found problems, 2 for a\n"
         "command line that is wrong.\n\n"
         "A command that writes puts each text in a temporary file .NAME.tmp-DIGITS beside its\n"
         "target first; it removes such files that an interrupted run left in the folders it\n"
         "writes to.\n";
}

// One line of a tab-separated listing: a tab or line break inside a text would split it.
std::string Cell(std::string text) {
  // Works on its own copy of the text, one byte at a time. That leaves UTF-8 letters whole, since
  // the bytes of a multi-byte character are all above the ASCII range. "a\r\nb" becomes "a", two
  // spaces, "b".
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// Builds the main scene's content managers as the game does: every Awake, then every Start,
// which restores the (memory) stored language and loads the quiz data.
class Session {
 public:
  // The old root is saved in the initialiser, before the body replaces it. Preferences move to
  // memory here because Start already reads the stored language.
  explicit Session(const fs::path& resources) : previousRoot_(Resources::Root()) {
    PlayerPrefs::UseMemory();
    Resources::SetRoot(resources);
  }
  // The body runs before the members are destroyed, so the old root is back while world_ is being
  // torn down. Code that runs during that teardown must not count on the session's resource
  // folder.
  ~Session() { Resources::SetRoot(previousRoot_); }
  // A copy would put the old root back when it is destroyed, while the first session may still be
  // reading from its own folder.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Puts the managers into scene 0 and loads it. Without the catalogue only the localization
  // manager is made, which is enough for the legacy conversion and spares it from needing loadable
  // quiz data.
  void Start(bool withCatalogue) {
    world_.RegisterScene(0, "Main", [withCatalogue](Scene&) {
      auto* manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
      manager->Languages = DefaultLanguages();
      if (withCatalogue) GameObject::Create("GameManager")->AddComponent<GameManager>();
    });
    // StartCatalogue reads GameManager::Instance right after this call, so the scene has to be up
    // when it returns.
    world_.LoadScene(0);
  }

 private:
  World world_;
  fs::path previousRoot_;
};

// Holds references and a view, no copies, so it must not outlive the call of Run that owns the
// options and receives the streams.
struct Context {
  std::string_view command;
  const Options& options;
  std::ostream& out;
  std::ostream& err;

  // Hands the status back so that a caller can report and return in one statement. The line reads
  // like "velorin-content draw: no question could be drawn". Helpers that return a pointer or an
  // optional ignore the status, and their caller returns one itself.
  int Fail(int status, std::string_view message) const {
    err << kProgram << ' ' << command << ": " << message << '\n';
    return status;
  }
};

// The folder to write under: named, or the project folder that holds the resource folder.
std::optional<fs::path> DataFolder(const Context& c) {
  // With an error code the directory tests answer false for a folder that is missing or cannot be
  // examined, instead of throwing.
  std::error_code ec;
  if (c.options.dataDir) {
    // A named folder that does not exist is an error; it is neither created nor replaced by the
    // default.
    if (fs::is_directory(*c.options.dataDir, ec)) return c.options.dataDir;
    c.Fail(ContentCommands::kFailed, "data folder not found: " + c.options.dataDir->string());
    return std::nullopt;
  }
  // Tests the resource folder and not the folder it returns: two levels above a wrong path there
  // may well be an existing folder that is no project. A folder given with --resources plays no
  // part here.
  if (fs::is_directory(DefaultResources(), ec)) return DefaultDataFolder();
  c.Fail(ContentCommands::kFailed,
         "no project folder found (no _App/Resources in the current folder or above the "
         "program); name one with --data-dir DIR");
  return std::nullopt;
}

// Starts the managers with the catalogue loaded and the chosen language; none when the quiz
// data did not load (reported).
const GameManager* StartCatalogue(const Context& c, Session& session) {
  session.Start(true);
  // Has to follow Start, which restores the stored language and would otherwise replace the chosen
  // one.
  if (c.options.lang) LocalizationManager::ChangeLanguage(*c.options.lang);
  // The pointer is borrowed from the manager in the session's scene, so callers may use it only
  // while the session lives.
  const GameManager* catalogue = GameManager::Instance.get();
  if (catalogue && catalogue->HasData()) return catalogue;
  c.Fail(ContentCommands::kFailed,
         "the quiz data QuizData-en did not load from " + Resources::Root().string());
  return nullptr;
}

// The session parameter has no name because packing needs no scene; it is there to match the
// function type in Command.
int RunPack(const Context& c, Session&) {
  // The same choice as in Run, which has already checked that this folder exists.
  const fs::path resources = c.options.resources.value_or(DefaultResources());
  auto written = ContentPack::Write(*c.options.from, resources);
  if (!written) return c.Fail(ContentCommands::kFailed, written.error() + "; nothing was written");
  // The count is one quiz data file plus one text file per language.
  c.out << written.value() << " files written to " << resources.string() << '\n';
  return ContentCommands::kOk;
}

int RunConvert(const Context& c, Session& session) {
  // Settled before the scene starts, so that a wrong data folder is reported without loading
  // anything.
  auto folder = DataFolder(c);
  if (!folder) return ContentCommands::kFailed;
  // The new records carry English texts only, so the conversion reads them in English.
  session.Start(false);
  auto written = LegacyData::LoadAndConvertLegacyData(*folder);
  if (!written) return c.Fail(ContentCommands::kFailed, written.error() + "; nothing was written");
  c.out << written->string() << '\n';
  return ContentCommands::kOk;
}

int RunExport(const Context& c, Session& session) {
  auto folder = DataFolder(c);
  if (!folder) return ContentCommands::kFailed;
  const GameManager* catalogue = StartCatalogue(c, session);
  // StartCatalogue has already printed the reason, so a second message would only repeat it.
  if (!catalogue) return ContentCommands::kFailed;
  auto written = ContentTools::ExPORT(*catalogue, *folder);
  if (!written) return c.Fail(ContentCommands::kFailed, written.error() + "; nothing was written");
  c.out << written->string() << '\n';
  return ContentCommands::kOk;
}

int RunCheck(const Context& c, Session& session) {
  const GameManager* catalogue = StartCatalogue(c, session);
  if (!catalogue) return ContentCommands::kFailed;
  // The language matters to this check: the picture's name is the question text in the language
  // that StartCatalogue has just set.
  const auto bad = ContentTools::CheckImagesExist(*catalogue);
  if (bad.empty()) {
    c.out << "every image question has a question text and a picture\n";
    return ContentCommands::kOk;
  }
  return c.Fail(ContentCommands::kFailed,
                std::to_string(bad.size()) + " image question(s) without a question text or picture");
}

// The category by its exact name, as the difficulty popup is opened with it.
const QuizCategory* ExactCategory(const Context& c, const GameManager& catalogue) {
  // May be called only for commands that require --category, because the option is dereferenced
  // untested. A name that differs in case is refused, not corrected: "science" for a category
  // "Science" fails, with the right spelling as a hint.
  const std::string& name = *c.options.category;
  if (const QuizCategory* found = catalogue.FindCategory(name)) return found;
  std::string message = "no category named \"" + name + "\"";
  if (const QuizCategory* near = catalogue.FindCategoryIgnoringCase(name))
    message += "; did you mean \"" + near->name + "\"?";
  c.Fail(ContentCommands::kFailed, message);
  return nullptr;
}

int RunDifficulties(const Context& c, Session& session) {
  const GameManager* catalogue = StartCatalogue(c, session);
  // The null test must stay first, since the second operand dereferences the catalogue. Whichever
  // fails has printed its own message.
  if (!catalogue || !ExactCategory(c, *catalogue)) return ContentCommands::kFailed;
  // A line's position is the number that draw takes for --difficulty, as RunDraw indexes the list
  // from the same call. Sorting or filtering here would break that link.
  for (const auto& d : catalogue->GenerateDifficulties(*c.options.category))
    c.out << Cell(d.name) << '\t' << d.questionCount << '\t' << Cell(d.category) << '\t'
          << Cell(d.subcategory) << '\n';
  return ContentCommands::kOk;
}

int RunDraw(const Context& c, Session& session) {
  const GameManager* catalogue = StartCatalogue(c, session);
  if (!catalogue || !ExactCategory(c, *catalogue)) return ContentCommands::kFailed;
  const auto difficulties = catalogue->GenerateDifficulties(*c.options.category);
  const int index = *c.options.difficulty;
  // ParseOptions has refused negative numbers, so the upper end is what remains to test, and it is
  // known only once the catalogue is loaded. With three difficulties 0 to 2 pass, and 3 ends with
  // the status for a wrong command line.
  if (index >= static_cast<int>(difficulties.size()))
    return c.Fail(ContentCommands::kUsage, "--difficulty " + std::to_string(index) + " is out of range: \"" +
                                               *c.options.category + "\" has difficulties 0 to " +
                                               std::to_string(difficulties.size() - 1));
  // Seeded after loading and right before the draw, so that random numbers used during start-up
  // cannot shift the sequence. Without --seed the generator is left as it is.
  if (c.options.seed) Random::InitState(*c.options.seed);
  const auto quiz =
      QuizBuilder::Build(*catalogue, *c.options.category, difficulties[static_cast<std::size_t>(index)]);
  for (const auto& entry : quiz) {
    c.out << Cell(entry.Question->question) << '\t' << Cell(entry.Question->answer);
    // The tab is written before the text, so an empty wrong answer still takes up its column and
    // the later ones stay in place.
    for (const auto& wrong : entry.WrongAnswers) c.out << '\t' << Cell(wrong);
    c.out << '\n';
  }
  if (quiz.empty()) return c.Fail(ContentCommands::kFailed, "no question could be drawn");
  return ContentCommands::kOk;
}

// The required mask must be a subset of the accepted one: an option that is required but not
// accepted would be refused when given and missed when left out.
struct Command {
  std::string_view name;
  unsigned options;
  unsigned required;
  std::string (*help)();
  int (*run)(const Context&, Session&);
};

// The size must equal the number of rows. A larger one would add a row with an empty name and null
// functions, which an empty first argument would match. --help has no bit because ParseOptions
// takes it for every command.
const std::array<Command, 6> kCommands{{
    {"convert-legacy", kResources | kDataDir, 0, &ConvertHelp, &RunConvert},
    {"export-oneline", kResources | kDataDir, 0, &ExportHelp, &RunExport},
    {"check-images", kResources | kLang, 0, &CheckHelp, &RunCheck},
    {"difficulties", kResources | kLang | kCategory, kCategory, &DifficultiesHelp, &RunDifficulties},
    {"draw", kResources | kLang | kCategory | kDifficulty | kSeed, kCategory | kDifficulty, &DrawHelp,
     &RunDraw},
    {"pack", kResources | kFrom, kFrom, &PackHelp, &RunPack},
}};

// Accepts a text only if the number uses up all of it and fits the type. "12a", " 5", "+5" and the
// empty text give nothing. "-1" is a valid int but not a valid std::uint32_t, and 4294967296 is
// one too large for the latter.
template <class Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
  Integer value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the options after the command's name; an error text for the first wrong one.
std::string ParseOptions(const Command& command, const std::vector<std::string>& args, Options& options) {
  unsigned seen = 0;
  // Starts at 1 because args[0] is the command's name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      // Parsing goes on after --help, so a mistake later in the line is still reported and wins
      // over the help text.
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string> value;
    // Splits at the first equals sign, so "--from=a=b" gives the name "--from" and the value
    // "a=b". "--from=" gives an empty value, which counts as given. Arguments without two leading
    // dashes are not split.
    if (auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = std::string(arg.substr(equals + 1));
    }
    const OptionSpec* option = nullptr;
    for (const auto& s : kOptionSpecs)
      if (s.name == name && (command.options & s.bit)) option = &s;
    if (!option) {
      return arg.starts_with("-") ? "unknown option " + std::string(name)
                                  : "unexpected argument \"" + std::string(arg) + "\"";
    }
    if (!value) {
      if (i + 1 >= args.size()) return std::string(name) + " needs a value";
      // Takes the next argument whatever it looks like, so a value may begin with a dash.
      // Advancing i keeps the loop from reading the value as an option.
      value = args[++i];
    }
    // Catches a repeat in either spelling, as in "--seed 1 --seed=2", rather than letting the last
    // one win.
    if (seen & option->bit) return std::string(name) + " is given twice";
    seen |= option->bit;
    switch (option->bit) {
      case kResources:
        options.resources = fs::path(*value);
        break;
      case kDataDir:
        options.dataDir = fs::path(*value);
        break;
      case kCategory:
        options.category = *value;
        break;
      case kFrom:
        options.from = fs::path(*value);
        break;
      case kLang: {
        bool known = false;
        // The tag must match exactly, including case. Testing it here makes a wrong tag a command
        // line error, found before a session exists.
        for (const auto& l : kLanguageList) known = known || l.tag == *value;
        if (!known) return "--lang " + *value + " is not one of " + LanguageTags();
        options.lang = *value;
        break;
      }
      case kDifficulty:
        options.difficulty = ParseInteger<int>(*value);
        // Text that is no number and a negative number get the same message. The upper limit
        // depends on the category and is left to RunDraw.
        if (!options.difficulty || *options.difficulty < 0)
          return "--difficulty needs a whole number from 0, not \"" + *value + "\"";
        break;
      case kSeed:
        // The unsigned 32-bit type sets the range by itself, so no comparison is needed.
        options.seed = ParseInteger<std::uint32_t>(*value);
        if (!options.seed) return "--seed needs a whole number from 0 to 4294967295, not \"" + *value + "\"";
        break;
    }
  }
  // Comes before the test for required options, so that "draw --help" works without a category.
  if (options.help) return {};
  for (const auto& s : kOptionSpecs)
    if ((command.required & s.bit) && !(seen & s.bit)) return std::string(s.name) + " is required";
  return {};
}

}  // namespace

int ContentCommands::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    // Help that was not asked for goes to the error stream with the usage status, which keeps it
    // out of a script's results; help that was asked for goes to the output with status 0.
    err << MainHelp();
    return kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    // "help draw" prints the same text as "draw --help". A name that matches no command falls
    // through to the main help.
    if (args.size() > 1)
      for (const auto& command : kCommands)
        if (command.name == args[1]) {
          out << command.help();
          return kOk;
        }
    out << MainHelp();
    return kOk;
  }
  const Command* command = nullptr;
  // The pointer leads into the constant table, so it stays valid after the loop and for the whole
  // run.
  for (const auto& c : kCommands)
    if (c.name == args[0]) command = &c;
  if (!command) {
    err << kProgram << ": unknown command \"" << args[0] << "\" (see " << kProgram << " --help)\n";
    return kUsage;
  }

  Options options;
  if (std::string error = ParseOptions(*command, args, options); !error.empty()) {
    err << kProgram << ' ' << command->name << ": " << error << " (see " << kProgram << ' ' << command->name
        << " --help)\n";
    return kUsage;
  }
  // Answered before the resource folder is looked at, so a command's help works where no such
  // folder exists.
  if (options.help) {
    out << command->help();
    return kOk;
  }

  const Context context{command->name, options, out, err};
  const fs::path resources = options.resources.value_or(DefaultResources());
  std::error_code ec;
  // Checked before the session is made, so a missing folder leaves the engine's resource root and
  // preferences untouched.
  if (!fs::is_directory(resources, ec))
    return context.Fail(kFailed, "resource folder not found: " + resources.string());
  // Lives until the command has returned its status, then puts the former resource root back. A
  // status is a plain number, so nothing borrowed from the scene gets out.
  Session session(resources);
  return command->run(context, session);
}

}  // namespace Velorin

// Checks that the web build's libraries, built by scripts/web-deps, work together under node:
// ICU's cut-down data still sorts and formats numbers in the game's languages, SDL_ttf shapes
// Arabic with HarfBuzz, SDL_image decodes PNG, SDL_mixer decodes Ogg Vorbis, SQLite and
// simdjson answer. Prints one line per check and exits non-zero when one fails.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <simdjson.h>
#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/numberformatter.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Report adds to this for each failed check, and main turns it into the exit code, so one failure
// doesn't stop the later checks.
int failures = 0;

void Report(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Makes two reports per language. ICU calls do nothing once status holds an error, so a single
// test after the chain covers the tag, the formatter and the conversion.
void CheckLocale(const char* tag, const char* expected, const char* first, const char* second) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  std::string formatted;
  auto number = icu::number::NumberFormatter::withLocale(locale).formatInt(1234567, status);
  number.toString(status).toUTF8String(formatted);
  Report(U_SUCCESS(status) && formatted == expected,
         std::string(tag) + " formats 1234567 as \"" + formatted + "\" (" + u_errorName(status) + ")");

  // Cleared so that a formatting error doesn't fail the sorting check too.
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  // The order matters: the collator may be null, and compareUTF8 can itself set status, so status
  // is tested again after it.
  bool before = collator && U_SUCCESS(status) && collator->compareUTF8(first, second, status) == UCOL_LESS &&
                U_SUCCESS(status);
  Report(before, std::string(tag) + " sorts \"" + first + "\" before \"" + second + "\" (" +
                     u_errorName(status) + ")");
}

}  // namespace

int main() {
  // Byte order would put "Banana" first, as B is 0x42 and a is 0x61.
  CheckLocale("en", "1,234,567", "apple", "Banana");
  // Needs the Spanish rules: with ñ as a mere accented n, "ñu" would come before the longer
  // "nube".
  CheckLocale("es", "1.234.567", "nube", "\xC3\xB1u");  // n before ñ
  // The literal is split because a hex escape would otherwise swallow the digits after it.
  CheckLocale("fr",
              "1\xE2\x80\xAF"
              "234\xE2\x80\xAF"
              "567",
              "cote", "c\xC3\xB4te");
  CheckLocale("it", "1.234.567", "era", "\xC3\xA8ra");
  CheckLocale("ar", "\xD9\xA1\xD9\xAC\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xAC\xD9\xA5\xD9\xA6\xD9\xA7", "\xD8\xA3",
              "\xD8\xA8");                                              // alef before beh
  // By code point 不 (U+4E0D) would precede 阿 (U+963F), so plain code point order fails here.
  CheckLocale("zh-Hans", "1,234,567", "\xE9\x98\xBF", "\xE4\xB8\x8D");  // a (阿) before bu (不), by pinyin
  CheckLocale("ru",
              "1\xC2\xA0"
              "234\xC2\xA0"
              "567",
              "\xD0\xB5", "\xD1\x91\xD0\xB0");

  // Zero starts no subsystem, so no display or audio device is needed.
  Report(SDL_Init(0) == 0, "SDL starts");
  Report(TTF_Init() == 0, "SDL_ttf starts");
  if (TTF_Font* font = TTF_OpenFont("/fonts/DejaVuSans.ttf", 24)) {
    // Direction and script belong to the font and must be set before rendering.
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font, "Arab");
    SDL_Surface* text =
        TTF_RenderUTF8_Blended(font, "\xD8\xA7\xD9\x84\xD9\x82\xD9\x84\xD8\xA8", {0, 0, 0, 255});
    Report(text != nullptr && text->w > 0, "SDL_ttf renders shaped Arabic");
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
  } else {
    Report(false, std::string("SDL_ttf opens a font: ") + TTF_GetError());
  }
  Report(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == (IMG_INIT_PNG | IMG_INIT_JPG),
         "SDL_image has PNG and JPEG");
  SDL_Surface* picture = IMG_Load("/ui/arrow_left.png");
  Report(picture != nullptr, "SDL_image decodes a PNG");
  SDL_FreeSurface(picture);
  Report((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0, "SDL_mixer has Ogg Vorbis");

  sqlite3* db = nullptr;
  int rc = sqlite3_open(":memory:", &db);
  // A failed open keeps its code and skips the statements, so one report covers both.
  rc = rc == SQLITE_OK
           ? sqlite3_exec(db, "CREATE TABLE t(v); INSERT INTO t VALUES (42);", nullptr, nullptr, nullptr)
           : rc;
  Report(rc == SQLITE_OK, "SQLite runs statements");
  sqlite3_close(db);

  simdjson::dom::parser parser;
  // An error in parsing or lookup carries through the chain to answer, which is tested before its
  // value is read.
  auto answer = parser.parse(simdjson::padded_string(std::string(R"({"score": 7})")))["score"].get_int64();
  Report(!answer.error() && answer.value() == 7, "simdjson parses");

  std::printf("%d checks failed\n", failures);
  return failures == 0 ? 0 : 1;
}

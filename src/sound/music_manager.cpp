#include "sound/music_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_util.h"
#include "platform/ui/event_system.h"

namespace Velorin {
namespace {

constexpr std::string_view kSoundPreference = "CanPlaySound";

// The stored switch reads as a boolean without regard to letter case; any other text is off, so
// a damaged value never turns sound on by surprise.
bool ReadSwitch(const std::string& text) { return TextUtil::ToUpperInvariant(text) == "TRUE"; }

// While a text field takes the typing, M is a letter of the text, not the sound switch.
bool TypingText() {
  const EventSystem* events = EventSystem::current();
  return events && events->wantsTextInput();
}

}  // namespace

void MusicManager::Awake() {
  Instance = this;
  AudioPlayer = Handle<AudioSource>(GetComponent<AudioSource>());
  if (!Player())
    Log::Warning("MusicManager has no audio source: music and effects are skipped", gameObject());

  if (PlayerPrefs::HasKey(kSoundPreference)) {
    CanPlaySound = ReadSwitch(PlayerPrefs::GetString(kSoundPreference));
  } else {
    PlayerPrefs::SetString(kSoundPreference, "true");
    CanPlaySound = true;
  }

  if (AudioSource* player = Player()) player->loop = true;
  ShowSoundState();
  PlayMusic("menu_music");
}

void MusicManager::Update() {
  if (Input::GetKeyDown(Key::M) && !TypingText()) {
    // What the menu's Mute entry does: the switch, then the menu's own effect, which is heard
    // only when sound has just come on.
    ToggleSound();
    PlaySound("swipe");
  }
}

std::string MusicManager::ClipName(const AudioClip& clip) {
  const std::size_t slash = clip.name.find_last_of('/');
  return slash == std::string::npos ? clip.name : clip.name.substr(slash + 1);
}

std::shared_ptr<AudioClip> MusicManager::FindClip(std::string_view name) const {
  const std::string wanted = TextUtil::ToUpperInvariant(name);
  for (const auto& clip : Sounds)
    if (clip && TextUtil::ToUpperInvariant(ClipName(*clip)) == wanted) return clip;
  return nullptr;
}

void MusicManager::PlaySound(const std::string& sound) {
  AudioSource* player = Player();
  if (!CanPlaySound || !player) return;
  if (auto clip = FindClip(sound)) player->PlayOneShot(clip);
}

void MusicManager::PlayMusic(const std::string& sound) {
  AudioSource* player = Player();
  if (!player) return;
  // The running clip is matched exactly, while the lookup ignores case: a name in other letters
  // starts the music again from its beginning.
  if (player->isPlaying() && player->clip && ClipName(*player->clip) == sound) return;
  player->clip = FindClip(sound);
  if (CanPlaySound)
    player->Play();
  else
    player->Stop();
}

void MusicManager::ToggleSound() {
  CanPlaySound = !CanPlaySound;
  ShowSoundState();
  PlayerPrefs::SetString(kSoundPreference, CanPlaySound ? "True" : "False");
  PlayMusic("menu_music");
}

void MusicManager::ShowSoundState() {
  // An icon whose sprite is missing keeps what it shows rather than turn into a blank patch.
  const SpritePtr& sprite = CanPlaySound ? OnSound : OffSound;
  if (Image* icon = SoundImage.get(); icon && sprite) icon->sprite = sprite;
  if (AudioSource* player = Player()) player->enabled = CanPlaySound;
}

}  // namespace Velorin

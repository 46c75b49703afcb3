#include "platform/automation/automation_path.h"

#include <charconv>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace Velorin {
namespace {

struct Segment {
  enum class Kind { Name, AnyChild, AnyDepth, Index } kind = Kind::Name;
  std::string_view name;
  int index = 0;
};

// Reads one segment; false when it does not read.
bool ReadSegment(std::string_view part, Segment& s, std::string& why) {
  if (part.empty()) {
    why = "an empty name";
    return false;
  }
  if (part == "*") {
    s.kind = Segment::Kind::AnyChild;
  } else if (part == "**") {
    s.kind = Segment::Kind::AnyDepth;
  } else if (part.starts_with('#')) {
    std::string_view digits = part.substr(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), s.index);
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || ec != std::errc() ||
        end != digits.data() + digits.size()) {
      why = std::string(part) + " is not a child number";
      return false;
    }
    s.kind = Segment::Kind::Index;
  } else {
    s.kind = Segment::Kind::Name;
    s.name = part;
  }
  return true;
}

bool Split(std::string_view path, std::vector<Segment>& out, std::string& why) {
  out.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    Segment s;
    if (!ReadSegment(part, s, why)) return false;
    out.push_back(s);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (out.back().kind == Segment::Kind::AnyDepth) {
    why = "** must be followed by a name";
    return false;
  }
  return true;
}

// Walks the tree once, depth first, carrying the set of places in the path that the object's
// ancestors have reached (a small automaton: `**` stays in place while it eats levels).
class Matcher {
 public:
  explicit Matcher(const std::vector<Segment>& segments) : segments_(segments) {}

  GameObject* firstInactive = nullptr;

  // True when an active match was found; it is then in `found`.
  bool Walk(const std::vector<GameObject*>& row, const std::vector<std::size_t>& states, GameObject*& found) {
    int activeSeen = 0;
    for (GameObject* o : row) {
      if (o->destroyPending()) continue;
      // Its place among the active objects of its row, -1 when it is not active itself.
      int activeIndex = o->activeSelf() ? activeSeen++ : -1;
      std::vector<std::size_t> next;
      bool matched = false;
      for (std::size_t s : Closure(states)) {
        const Segment& seg = segments_[s];
        bool fits = seg.kind == Segment::Kind::AnyDepth || seg.kind == Segment::Kind::AnyChild ||
                    (seg.kind == Segment::Kind::Name && o->name == seg.name) ||
                    (seg.kind == Segment::Kind::Index && activeIndex == seg.index);
        if (!fits) continue;
        std::size_t to = seg.kind == Segment::Kind::AnyDepth ? s : s + 1;
        if (to == segments_.size()) {
          matched = true;
        } else {
          Add(next, to);
        }
      }
      if (matched) {
        if (o->activeInHierarchy()) {
          found = o;
          return true;
        }
        if (!firstInactive) firstInactive = o;
      }
      if (next.empty()) continue;
      std::vector<GameObject*> children;
      children.reserve(o->childCount());
      for (std::size_t i = 0; i < o->childCount(); ++i) children.push_back(o->GetChild(i));
      if (Walk(children, next, found)) return true;
    }
    return false;
  }

 private:
  static void Add(std::vector<std::size_t>& states, std::size_t s) {
    for (std::size_t t : states)
      if (t == s) return;
    states.push_back(s);
  }

  // A `**` may also stand for no level at all, so the place after it is reached at once too.
  std::vector<std::size_t> Closure(const std::vector<std::size_t>& states) const {
    std::vector<std::size_t> out;
    for (std::size_t s : states)
      for (; s < segments_.size(); ++s) {
        Add(out, s);
        if (segments_[s].kind != Segment::Kind::AnyDepth) break;
      }
    return out;
  }

  const std::vector<Segment>& segments_;
};

}  // namespace

std::string CheckObjectPath(std::string_view path) {
  std::vector<Segment> segments;
  std::string why;
  if (!Split(path, segments, why)) return why + " in the path " + std::string(path);
  return {};
}

GameObject* FindObject(const World& world, std::string_view path) {
  std::vector<Segment> segments;
  std::string why;
  if (!Split(path, segments, why)) return nullptr;
  Matcher matcher(segments);
  GameObject* found = nullptr;
  for (const Scene* scene : {world.activeScene(), world.persistentScene()}) {
    if (!scene) continue;
    if (matcher.Walk(scene->GetRootGameObjects(), {0}, found)) return found;
  }
  return matcher.firstInactive;
}

}  // namespace Velorin

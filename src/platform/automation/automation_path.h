#pragma once
// The object paths of automation scripts: names from a scene root separated by '/', where a
// segment may also be `*` (any one child), `#N` (the N-th active child, 0-based) or `**` (any
// number of levels, also none). automation_script.h tells the rules in full; in short, of all
// the objects whose path fits, the first active one in hierarchy order wins, else the first
// inactive one.
#include <string>
#include <string_view>

namespace Velorin {

class GameObject;
class World;

// Empty when the path reads, else why it does not ("an empty name in ...").
std::string CheckObjectPath(std::string_view path);
// The object the path names in the world, or null. The path must have passed CheckObjectPath.
GameObject* FindObject(const World& world, std::string_view path);

}  // namespace Velorin

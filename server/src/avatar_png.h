#pragma once
// Generated profile pictures for the local provider: a 5 x 5 pattern mirrored left to right on
// a light ground, its cells and colour taken from SHA-256 of the user id, so one id always gets
// the same picture and different ids look different. Written as an RGB PNG through zlib.
#include <string>
#include <string_view>

namespace Velorin::Server {

// A square PNG of `size` pixels (a multiple of 5 gives equal cells; others are fine too).
std::string AvatarPng(std::string_view userId, int size);

}  // namespace Velorin::Server

// The page (web/app/resources.js) knows which files were left out of the first download; each
// stands in the file system as an empty file until it is fetched.
#include <emscripten.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/resources/resource_fetch.h"

namespace Velorin {
namespace {

EM_JS(int, velorin_resource_pending, (const char* path),
      { return Module.velorinResourcePending ? Module.velorinResourcePending(UTF8ToString(path)) : 0; });

// Waits for the fetch: the game's loop yields to the browser meanwhile.
EM_ASYNC_JS(int, velorin_fetch_resource, (const char* path),
            { return await Module.velorinFetchResource(UTF8ToString(path)); });

}  // namespace

bool ResourceFetch::Ensure(const std::filesystem::path& file) {
  const std::string path = file.string();
  if (!velorin_resource_pending(path.c_str())) return true;
  if (velorin_fetch_resource(path.c_str())) return true;
  Log::Warning("Could not fetch resource file " + path);
  return false;
}

}  // namespace Velorin

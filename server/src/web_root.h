#pragma once
// The web build's files beside the API (--web-root DIR): GET and HEAD of any path outside /v1/
// answer with the file under the root, confined to it as the game's resource loader confines
// its paths (no "..", no hidden trick through a symbolic link that leads out). The page and
// unversioned files are revalidated on every visit; names that carry a content hash
// (name.0123abcd.js) are kept for a year. A precompressed twin (file.br, file.gz) is served when
// the browser takes that encoding. Cross-origin requests are answered only for the origins
// named with --cors-origin, on every route.
#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin::Server {

// The file a URL path names under `root` (canonical), or none: a path with "..", "." or empty
// segments, a backslash or a NUL, a file that is not a regular file, or one whose real place
// (after symbolic links) is outside the root. "/" and folders name their index.html.
std::optional<std::filesystem::path> ResolveWebPath(const std::filesystem::path& root,
                                                    std::string_view urlPath);

// "application/wasm" for .wasm and so on; "application/octet-stream" when unknown.
std::string WebMimeType(const std::filesystem::path& file);

// The Cache-Control of a served file name.
std::string WebCacheControl(std::string_view fileName);

// Serves `root` (which must be a folder) on `http` and answers CORS for `origins`.
void RouteWebRoot(httplib::Server& http, const std::filesystem::path& root, std::vector<std::string> origins);

}  // namespace Velorin::Server

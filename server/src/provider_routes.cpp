// The local social provider under /social.
#include "server_routes.h"

namespace Velorin::Server {

void ServerApp::RouteProvider() {}

}  // namespace Velorin::Server

#pragma once
// Long work at start (opening the stores, building a scene) gives the browser a turn between its
// stages: a page that holds its main thread for seconds cannot paint, scroll or answer a touch.
// On the desktop the window's own loop comes round soon enough, and this does nothing.

namespace Velorin {

void GiveBrowserATurn();

}  // namespace Velorin

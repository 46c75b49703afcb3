// Linked into the game's script (--pre-js): the canvas's WebGL context keeps its picture after
// the browser shows it, so the renderer draws each frame straight into it and redraws only what
// changed (src/platform/render/sdl_renderer.cpp), without an off-screen frame to bind and copy.
Module.preRun = [].concat(Module.preRun || [], [() => {
  if (typeof EGL !== "undefined") EGL.contextAttributes.preserveDrawingBuffer = true;
}]);

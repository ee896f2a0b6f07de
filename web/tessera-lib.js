// JS functions that SDL2 calls but emscripten adds only when asked (its own SDL port asks for them too).
mergeInto(LibraryManager.library, {
  tessera_sdl_js_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  tessera_sdl_js_deps: function () {},
});

// JavaScript the program links in: what SDL's own sound code calls without asking for it.
mergeInto(LibraryManager.library, {
  grel_web_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  grel_web_link_sdl_helpers: function () {}
});

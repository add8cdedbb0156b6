// Page functions that SDL's browser code calls and the link would leave out.
mergeInto(LibraryManager.library, {
  carpark_sdl_page__deps: ['$autoResumeAudioContext', '$dynCall'],
  carpark_sdl_page: function () {},
});

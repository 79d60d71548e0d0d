// What the game's C++ calls in the page (page.js sets the Module hooks these reach).
mergeInto(LibraryManager.library, {
  // SDL's audio and event code call these two; naming them here links them in.
  blocks_persist_storage__deps: ['$autoResumeAudioContext', '$dynCall'],
  blocks_persist_storage: function () {
    if (Module.blocksPersist) Module.blocksPersist();
  },
  blocks_page_keyboard: function (shown) {
    if (Module.blocksKeyboard) Module.blocksKeyboard(!!shown);
  },
  blocks_page_quit: function () {
    if (Module.blocksQuit) Module.blocksQuit();
  },
});

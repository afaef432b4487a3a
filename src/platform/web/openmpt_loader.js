// Loads libopenmpt's WebAssembly build from beside this program before main runs (see openmpt_bridge.cpp).
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  addRunDependency('libopenmpt');
  const file = require('url').pathToFileURL(require('path').join(__dirname, 'libopenmpt.worklet.js')).href;
  // Through Function, so that the dynamic import stays out of the reach of Emscripten's JS optimizer.
  new Function('file', 'return import(file)')(file)
    .then(function (loaded) { return loaded.default(); })
    .then(function (lib) {
      Module['openmpt'] = lib;
      removeRunDependency('libopenmpt');
    }, function (error) {
      err('cannot load ' + file + ': ' + error);
      quit_(1, error);
    });
});

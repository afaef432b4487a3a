// A wasm program under Node starts no other process: posix_spawnp says ENOSYS, and lv-capture --video that it
// needs the native tool.
mergeInto(LibraryManager.library, {
  posix_spawnp: function () {
    return {{{ cDefine('ENOSYS') }}};
  },
});

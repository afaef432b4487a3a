// A wasm program under Node starts no other process: lv-capture --video fails with "Function not implemented".
mergeInto(LibraryManager.library, {
  posix_spawnp: function () {
    return {{{ cDefine('ENOSYS') }}};
  },
});

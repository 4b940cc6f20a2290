# For the scripts cpack runs after it has made the packages: a package is taken apart into a folder, changed
# there, and built again in its place, as dpkg-deb builds it with root as every file's owner.
function(unpack_package package tree)
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(repack_package tree package)
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${package}" OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endfunction()

# The include roots of the layers, shared by the native build and the WebAssembly build (Wasm/CMakeLists.txt).
#
# Sources include each other from Source/ ("DSP/Voice.h", "Engine/Synth.h"). Putting Source/ itself on a
# library's include path would let any file reach any folder, so each layer gets a root of its own in the build
# tree, <build>/layers/<Folder>/, holding one link: <Folder> -> Source/<Folder>. A library's include path is its
# own root and the roots of the layers it links, nothing else; an include of a higher layer is "file not found".

set(MYRTONE_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Sets out_var to the include root of Source/<folder>, made on first use.
function(myrtone_layer_root out_var folder)
    set(root "${CMAKE_BINARY_DIR}/layers/${folder}")
    if(NOT IS_SYMLINK "${root}/${folder}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${MYRTONE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
    set(${out_var} "${root}" PARENT_SCOPE)
endfunction()

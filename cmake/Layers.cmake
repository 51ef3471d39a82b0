# Each folder of the client is a library of its own, and its headers are
# reached as "folder/file.h" only by the targets that link it: the include
# root of a folder holds nothing but a link to that folder.
function(tabel_include_root target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# The client's layers: each folder is a library of its own and links only the
# folders listed beside it, so that every include runs downwards. The same
# table drives the targets and the layer check (cmake/CheckLayers.cmake).
set(TABEL_FOLDER_LINKS
    "app=journal utility"
    "journal=catalogues timesheets reports legacy"
    "utility=catalogues timesheets reports legacy"
    "catalogues=domain"
    "timesheets=reports domain"
    "reports=domain"
    "legacy=domain"
    "domain=data"
    "data=platform"
    "platform=")

# The folders `folder` links directly.
function(tabel_folder_links folder out)
    set(links "")
    foreach(entry IN LISTS TABEL_FOLDER_LINKS)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        if(name STREQUAL folder)
            list(LENGTH pair n)
            if(n GREATER 1)
                list(GET pair 1 value)
                separate_arguments(links UNIX_COMMAND "${value}")
            endif()
        endif()
    endforeach()
    set(${out} "${links}" PARENT_SCOPE)
endfunction()

# The folders `folder` may include: itself and all it links, directly or not.
function(tabel_folder_reach folder out)
    set(reach ${folder})
    set(queue ${folder})
    while(queue)
        list(POP_FRONT queue current)
        tabel_folder_links(${current} links)
        foreach(link IN LISTS links)
            if(NOT link IN_LIST reach)
                list(APPEND reach ${link})
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} "${reach}" PARENT_SCOPE)
endfunction()

# Each folder's headers are reached as "folder/file.h" only by the targets
# that link it: the include root of a folder holds nothing but a link to it.
function(tabel_include_root target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A folder's library: its sources, its include root, and the folders it links.
function(tabel_folder_library folder)
    add_library(tabel_${folder} STATIC ${ARGN})
    tabel_include_root(tabel_${folder} ${folder})
    tabel_folder_links(${folder} links)
    foreach(link IN LISTS links)
        target_link_libraries(tabel_${folder} PUBLIC tabel_${link})
    endforeach()
endfunction()

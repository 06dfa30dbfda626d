# Run by the install rules (ZarnInstall.cmake) when installing: installs the
# headers ZARN_HEADERS (paths from the top of the source tree ZARN_SOURCE_DIR)
# and every header of the tree that they include, directly or not, each under
# its own folder below ZARN_INCLUDE_DIR of the prefix. The includes are read
# at install time, so the installed set follows the headers as they are then.
cmake_policy(VERSION 3.25)

set(pending ${ZARN_HEADERS})
set(headers "")
while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST headers)
        continue()
    endif()
    list(APPEND headers ${header})
    get_filename_component(folder "${header}" DIRECTORY)
    file(STRINGS ${ZARN_SOURCE_DIR}/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        # Where the compiler looks: beside the including header, then from
        # the top of the tree. Any other is a system header.
        if(EXISTS ${ZARN_SOURCE_DIR}/${folder}/${included})
            cmake_path(SET included NORMALIZE "${folder}/${included}")
            list(APPEND pending ${included})
        elseif(EXISTS ${ZARN_SOURCE_DIR}/${included})
            list(APPEND pending ${included})
        endif()
    endforeach()
endwhile()

list(SORT headers)
foreach(header ${headers})
    get_filename_component(folder "${header}" DIRECTORY)
    file(INSTALL ${ZARN_SOURCE_DIR}/${header}
         DESTINATION ${CMAKE_INSTALL_PREFIX}/${ZARN_INCLUDE_DIR}/${folder})
endforeach()

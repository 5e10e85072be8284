# The acknowledgements of the libraries a program links, for its
# Acknowledgements dialog. At configure time kivo_acknowledgements() walks the
# link targets of the program's library (its own libraries and what they link, publicly or
# not) down to the imported libraries and writes their files; at build time
# this file, run as a script, finds the Debian package that ships each file
# and that package's licence notice (/usr/share/doc/<package>/copyright) and
# writes acknowledgements.json: one entry per notice,
# {"title", "libraries", "packages", "license"}. The list goes into the QML
# resources as "qrc:/gui/acknowledgements.json".
#
# The C and C++ runtimes (libc, libm, libstdc++, libgcc_s) and the
# sanitizers' runtimes of a sanitizer build come with the
# compiler, not as link targets, and are not listed.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: -DLIST=<library files, one a line> -DOUTPUT=<json>.
  cmake_policy(VERSION 3.22)

  # text as a JSON string.
  function(kivo_json_string text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
  endfunction()

  file(STRINGS "${LIST}" libraries)
  # Libraries of one source package share one notice: one entry per notice,
  # in the order of their first library.
  set(keys)
  foreach(library IN LISTS libraries)
    if(library STREQUAL "" OR NOT EXISTS "${library}")
      continue()
    endif()
    file(REAL_PATH "${library}" real)
    get_filename_component(name "${real}" NAME)
    # Merged /usr: dpkg knows some files by their /lib path.
    string(REGEX REPLACE "^/usr/lib/" "/lib/" unmerged "${real}")
    set(package "")
    foreach(candidate "${real}" "${unmerged}")
      execute_process(COMMAND dpkg-query -S "${candidate}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                      ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT failed)
        string(REGEX REPLACE ":.*" "" package "${owner}")
        break()
      endif()
    endforeach()
    if(package STREQUAL "")
      message(FATAL_ERROR "No package ships ${real}: its licence cannot be acknowledged")
    endif()
    set(notice "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${notice}")
      message(FATAL_ERROR "${package} has no licence notice at ${notice}")
    endif()
    file(SHA256 "${notice}" key)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${Version}" "${package}"
                      OUTPUT_VARIABLE title_${key} ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      set(notice_${key} "${notice}")
      set(libraries_${key})
      set(packages_${key})
    endif()
    list(APPEND libraries_${key} "${name}")
    list(APPEND packages_${key} "${package}")
  endforeach()

  set(json "[")
  set(separator "")
  foreach(key IN LISTS keys)
    list(REMOVE_DUPLICATES libraries_${key})
    list(REMOVE_DUPLICATES packages_${key})
    list(JOIN libraries_${key} ", " joined_libraries)
    list(JOIN packages_${key} ", " joined_packages)
    file(READ "${notice_${key}}" license)
    kivo_json_string("${title_${key}}" title)
    kivo_json_string("${joined_libraries}" names)
    kivo_json_string("${joined_packages}" packages)
    kivo_json_string("${license}" text)
    string(APPEND json "${separator}\n{\"title\": ${title}, \"libraries\": ${names}, \"packages\": ${packages}, "
                       "\"license\": ${text}}")
    set(separator ",")
  endforeach()
  string(APPEND json "\n]\n")
  file(WRITE "${OUTPUT}" "${json}")
  return()
endif()

# The imported library files target links, directly or through other
# targets; appended to the variable named by out.
function(kivo_linked_library_files target out)
  set(seen ${ARGN})
  set(files)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND files "$<TARGET_FILE:${current}>")
    endif()
    foreach(link IN LISTS links)
      # A static library's private links come as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      string(REGEX REPLACE "::@.*$" "" link "${link}")
      if(TARGET ${link})
        list(APPEND pending ${link})
      elseif(link MATCHES "^PkgConfig::(.+)$")
        # Made in another folder, so not a target here: the libraries
        # pkg-config found for it are in the cache.
        set(prefix ${CMAKE_MATCH_1})
        get_cmake_property(cached CACHE_VARIABLES)
        list(FILTER cached INCLUDE REGEX "^pkgcfg_lib_${prefix}_")
        foreach(variable IN LISTS cached)
          list(APPEND files "${${variable}}")
        endforeach()
      elseif(IS_ABSOLUTE "${link}" AND link MATCHES "\\.so(\\.|$)")
        list(APPEND files "${link}")
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Writes the acknowledgements of the libraries that library links (and so
# every program made of it) and of the further packaged files given after
# resource_target (the icon theme), and adds them to resource_target's
# resources; called in resource_target's folder.
function(kivo_acknowledgements library resource_target)
  kivo_linked_library_files(${library} files)
  list(APPEND files ${ARGN})
  set(folder ${PROJECT_BINARY_DIR}/acknowledgements)
  string(REPLACE ";" "\n" content "${files}")
  file(GENERATE OUTPUT ${folder}/libraries.txt CONTENT "${content}\n")
  set(json ${folder}/acknowledgements.json)
  add_custom_command(OUTPUT ${json}
    COMMAND ${CMAKE_COMMAND} -DLIST=${folder}/libraries.txt -DOUTPUT=${json}
            -P ${PROJECT_SOURCE_DIR}/cmake/KivoAcknowledgements.cmake
    DEPENDS ${folder}/libraries.txt ${PROJECT_SOURCE_DIR}/cmake/KivoAcknowledgements.cmake
    COMMENT "Writing the acknowledgements of the linked libraries"
    VERBATIM)
  file(WRITE ${folder}/acknowledgements.qrc.in
    "<RCC>\n    <qresource prefix=\"/gui\">\n        <file>acknowledgements.json</file>\n    </qresource>\n</RCC>\n")
  configure_file(${folder}/acknowledgements.qrc.in ${folder}/acknowledgements.qrc COPYONLY)
  qt5_add_resources(resources ${folder}/acknowledgements.qrc)
  set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${json})
  target_sources(${resource_target} PRIVATE ${resources})
endfunction()

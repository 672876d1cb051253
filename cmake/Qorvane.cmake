# qor_library(<name> <folder under src> [BUSINESS] [DEPS libs...])
# One static library per folder of src/; every .cpp of the folder belongs to it. The folder must
# exist: a library is declared with the folder's first unit, never ahead of it. BUSINESS marks a
# business folder: the shell links every one of them (qor_libraries(var BUSINESS) lists them).
# What a folder may include is scripts/check-layers' business; DEPS only say what it links.
function(qor_library name folder)
  cmake_parse_arguments(Q "BUSINESS" "" "DEPS" ${ARGN})
  if(NOT IS_DIRECTORY ${QOR_SOURCE_DIR}/src/${folder})
    message(FATAL_ERROR "qor_library(${name}): src/${folder} does not exist")
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${QOR_SOURCE_DIR}/src/${folder}/*.cpp)
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    set(_scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${name} ${_scope} ${QOR_SOURCE_DIR}/src)
  if(Q_DEPS)
    target_link_libraries(${name} ${_scope} ${Q_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${name})
  if(Q_BUSINESS)
    set_property(GLOBAL APPEND PROPERTY QOR_BUSINESS_LIBRARIES ${name})
  endif()
endfunction()

# qor_libraries(<var> [BUSINESS]): the libraries declared so far (only the business ones).
function(qor_libraries var)
  cmake_parse_arguments(Q "BUSINESS" "" "" ${ARGN})
  if(Q_BUSINESS)
    get_property(_libs GLOBAL PROPERTY QOR_BUSINESS_LIBRARIES)
  else()
    get_property(_libs GLOBAL PROPERTY QOR_LIBRARIES)
  endif()
  set(${var} ${_libs} PARENT_SCOPE)
endfunction()

# qor_compile_alone(<files...>): units kept out of the batches, because their file-local helpers
# share names with a neighbour's (an anonymous namespace is per translation unit). Call it from the
# folder's CMakeLists (source properties belong to the directory that builds the target).
function(qor_compile_alone)
  foreach(f ${ARGN})
    set_source_files_properties(${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# The standard headers the units use most, precompiled once per library (QOR_PCH). A unit still
# includes what it uses: the build with QOR_PCH=OFF checks that.
set(QOR_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <stdexcept> <string>
    <string_view> <tuple> <unordered_map> <utility> <vector>)
function(qor_pch target)
  if(QOR_PCH)
    target_precompile_headers(${target} PRIVATE ${QOR_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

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
  if(_srcs)
    qor_pch(${name})
  endif()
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

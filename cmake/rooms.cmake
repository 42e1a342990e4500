# add_room(FOLDER... PRECOMPILED qt|script [USES ROOM...] [LINKS LIBRARY...] [HIDES LIBRARY...])
#
# Makes one target of the sources below the folders, which may include each other. The source tree
# is on no include path. A room's own path holds links to its folders only, so including a room
# that it does not use fails to compile; so does a library that a lower room hides.
function(add_room)
  cmake_parse_arguments(room "" PRECOMPILED "USES;LINKS;HIDES" ${ARGN})
  set(folders ${room_UNPARSED_ARGUMENTS})
  list(GET folders 0 name)
  string(REPLACE "/" "_" name "${name}")
  list(TRANSFORM room_USES REPLACE "/" "_")

  set(include_path "${PROJECT_BINARY_DIR}/rooms/${name}")
  foreach(folder IN LISTS folders)
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY "${include_path}/${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${include_path}/${folder}" SYMBOLIC)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cc")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cc$")

  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${include_path}")
  target_link_libraries(${name} PUBLIC ${room_USES} ${room_LINKS} PRIVATE ${room_HIDES})
  target_precompile_headers(${name} REUSE_FROM precompiled_${room_PRECOMPILED})
  set_property(GLOBAL APPEND PROPERTY HALVEK_ROOMS ${name})
endfunction()

# Links every room into an executable.
function(link_rooms target)
  get_property(rooms GLOBAL PROPERTY HALVEK_ROOMS)
  target_link_libraries(${target} PRIVATE ${rooms})
endfunction()

function(add_precompiled name library)
  set(source "${PROJECT_BINARY_DIR}/precompiled_${name}.cc")
  file(CONFIGURE OUTPUT "${source}" CONTENT "")
  add_library(precompiled_${name} OBJECT "${source}")
  target_link_libraries(precompiled_${name} PRIVATE ${library})
  target_precompile_headers(precompiled_${name} PRIVATE
    <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <span> <sstream>
    <string> <unordered_map> <variant> <vector> <nlohmann/json.hpp> ${ARGN})
endfunction()

add_precompiled(qt qt <QApplication> <QPointer> <QTimer> <QUrl> <QWidget>)
add_precompiled(script node <v8.h>)

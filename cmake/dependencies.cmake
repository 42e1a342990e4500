find_package(CURL REQUIRED)
find_package(ICU REQUIRED COMPONENTS i18n uc)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
# Debian ships descriptions of QML plug-ins apart from the plug-ins, and none is needed.
set(QT_SKIP_AUTO_QML_PLUGIN_INCLUSION ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus Network Positioning QuickWidgets WebChannel WebEngineWidgets Widgets)
pkg_check_modules(gio REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(glib REQUIRED IMPORTED_TARGET glib-2.0)
# Their -pthread changes nothing but would rule out the precompiled header.
set_property(TARGET PkgConfig::gio PkgConfig::glib PROPERTY INTERFACE_COMPILE_OPTIONS "")
# The CMake package insists on QML plug-ins that nothing here uses.
pkg_check_modules(libsecret REQUIRED IMPORTED_TARGET libsecret-1)
set_property(TARGET PkgConfig::libsecret PROPERTY INTERFACE_COMPILE_OPTIONS "")
pkg_check_modules(libpsl REQUIRED IMPORTED_TARGET libpsl)
pkg_check_modules(nss REQUIRED IMPORTED_TARGET nss)
pkg_check_modules(qml REQUIRED IMPORTED_TARGET Qt6Qml)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb xcb-keysyms)
pkg_check_modules(xcb_capture REQUIRED IMPORTED_TARGET xcb-composite xcb-damage xcb-randr)
pkg_check_modules(libzip REQUIRED IMPORTED_TARGET libzip)

add_library(qt INTERFACE)
target_link_libraries(qt INTERFACE Qt6::DBus Qt6::Network Qt6::Widgets Qt6::WebChannel Qt6::WebEngineWidgets)
target_compile_definitions(qt INTERFACE QT_NO_KEYWORDS)

# libnode travels beside the executable, with the scripts that Debian's build reads at start-up.
# What travels is a copy that the executable's build binds (CMakeLists.txt); the rest links Debian's.
set(debian "${HALVEK_DEPS}/debian/usr")
set(libnode "${debian}/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libnode.so.108")
if(NOT EXISTS "${libnode}")
  message(FATAL_ERROR "libnode is missing: run tools/setup build")
endif()
foreach(script acorn/dist/acorn.js acorn-walk/dist/walk.js cjs-module-lexer/lexer.js
               cjs-module-lexer/dist/lexer.js undici/undici-fetch.js)
  configure_file("${debian}/share/nodejs/${script}" "${HALVEK_OUT}/lib/nodejs/${script}" COPYONLY)
endforeach()

# So do its headers, in the layout of Node's own, with libuv's beside them: add-ons are built
# against them (tools/npm).
file(COPY "${debian}/include/node" DESTINATION "${HALVEK_OUT}/include")
file(COPY "${debian}/include/nodejs/deps/uv/include/" DESTINATION "${HALVEK_OUT}/include/node")

add_library(node INTERFACE)
target_include_directories(node SYSTEM INTERFACE "${debian}/include/node")
target_link_libraries(node INTERFACE "${libnode}" uv)

# The browser build: WebAssembly and WebGL 2 through emscripten (`make web`). The same sources as
# the desktop, with the backends in src/platform/web/ in place of the desktop's, SDL2, Bullet and
# SQLite built for WebAssembly by scripts/install-web-deps, and one folder, site/, for any static
# web server: index.html, velmora-drive.js, .wasm and .data (resources and fonts).
set(VELMORA_WEB_DEPS "$ENV{HOME}/.cache/velmora-web" CACHE PATH "SDL2, Bullet and SQLite built for WebAssembly")
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)

# Header-only libraries come from the Debian packages; the rest of /usr/include must stay out.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HOST_HEADERS})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

# Desktop backends the browser replaces with those in src/platform/web/.
set(DESKTOP_ONLY
  "src/platform/net/web\\.cpp$" "src/platform/net/reachability\\.cpp$" "src/platform/resources/font_lookup\\.cpp$"
  "src/platform/store/durable\\.cpp$" "src/platform/host/external_host\\.cpp$" "src/platform/core/main_loop\\.cpp$"
  "src/platform/core/background\\.cpp$")

# -fexceptions: the game catches what its parsers throw. No threads (no special page headers).
set(WEB_FLAGS -fexceptions)
velmora_layer(platform EXCLUDE ${DESKTOP_ONLY})
# The compatibility headers (coroutine, charconv, epoxy/gl.h) come before the toolchain's own.
target_include_directories(velmora_platform BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
target_include_directories(velmora_platform SYSTEM PUBLIC ${HOST_HEADERS} ${HOST_HEADERS}/stb
  ${VELMORA_WEB_DEPS}/include ${VELMORA_WEB_DEPS}/include/SDL2 ${VELMORA_WEB_DEPS}/include/bullet)
target_compile_definitions(velmora_platform PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL
  VELMORA_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources")
target_compile_options(velmora_platform PUBLIC ${WEB_FLAGS} -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/compat/posix_extras.h")
target_link_options(velmora_platform PUBLIC ${WEB_FLAGS})
target_link_libraries(velmora_platform PUBLIC
  ${VELMORA_WEB_DEPS}/lib/libSDL2.a
  ${VELMORA_WEB_DEPS}/lib/libBulletSoftBody.a ${VELMORA_WEB_DEPS}/lib/libBulletDynamics.a
  ${VELMORA_WEB_DEPS}/lib/libBulletCollision.a ${VELMORA_WEB_DEPS}/lib/libLinearMath.a
  ${VELMORA_WEB_DEPS}/lib/libsqlite3.a
  ${VELMORA_WEB_DEPS}/lib/libpng16.a ${VELMORA_WEB_DEPS}/lib/libjpeg.a ${VELMORA_WEB_DEPS}/lib/libz.a)

velmora_game_layers()
add_library(velmora_game INTERFACE)
target_link_libraries(velmora_game INTERFACE velmora_app)

set(WEB_EXPORTS "_main,_malloc,_free,_velmora_probe,_velmora_locate,_velmora_pref_int,_velmora_web_answer,_velmora_host_message,_velmora_set_tilt,_velmora_back,_velmora_shown_boxes")
set(WEB_LINK -lopenal -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=${WEB_EXPORTS} -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString,addRunDependency,removeRunDependency)

# The page's game: WebGL 2 only, resources and fonts packed into velmora-drive.data.
set(WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${WEB_FONTS}/DejaVuSans.ttf ${WEB_FONTS}/velmora-zh.ttf
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web/subset-fonts ${WEB_FONTS} ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/subset-fonts COMMENT "Cutting the fonts down to the characters the game shows")
add_custom_target(web-fonts DEPENDS ${WEB_FONTS}/DejaVuSans.ttf ${WEB_FONTS}/velmora-zh.ttf)

file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/page/*)
add_executable(velmora-drive src/app/main.cpp)
target_link_libraries(velmora-drive PRIVATE velmora_game)
add_dependencies(velmora-drive web-fonts)
set_target_properties(velmora-drive PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_link_options(velmora-drive PRIVATE ${WEB_LINK} -sENVIRONMENT=web
  --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/page/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/velmora-zh.ttf@/fonts/velmora-zh.ttf")
set_property(TARGET velmora-drive APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE_FILES})
add_custom_command(TARGET velmora-drive POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/platform/web/page/index.html
          ${CMAKE_SOURCE_DIR}/src/platform/web/page/velmora-page.js ${WEB_SITE}/)

# The same game for node, headless, on the real file system: the scenario scripts run on it.
add_executable(velmora-drive-node src/app/main.cpp)
target_link_libraries(velmora-drive-node PRIVATE velmora_game)
set_target_properties(velmora-drive-node PROPERTIES SUFFIX ".js")
target_link_options(velmora-drive-node PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/node/pre.js)
set_property(TARGET velmora-drive-node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/node/pre.js)

# The libraries of the browser build: SDL2, Bullet and SQLite built for the browser by
# scripts/web/deps into CARPARK_WEB_PREFIX, and Debian's header-only glm, nlohmann-json and stb
# linked into that prefix (the host's /usr/include would shadow the browser's C library).
# The same target names as the desktop build, so src/ does not know which it links.
if(NOT CARPARK_WEB_PREFIX OR NOT EXISTS "${CARPARK_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "CARPARK_WEB_PREFIX must name the prefix that scripts/web/deps prints")
endif()
set(web "${CARPARK_WEB_PREFIX}")

function(carpark_web_target name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${ARG_LIBS}" INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

carpark_web_target(SDL2::SDL2 LIBS "${web}/lib/libSDL2.a" INCLUDES "${web}/include/SDL2")
carpark_web_target(glm::glm INCLUDES "${web}/include")
carpark_web_target(nlohmann_json::nlohmann_json INCLUDES "${web}/include")
carpark_web_target(SQLite::SQLite3 LIBS "${web}/lib/libsqlite3.a" INCLUDES "${web}/include")
# WebGL stands in for EGL and GL ES: the browser's own, nothing to link.
carpark_web_target(PkgConfig::EGL)
set(BULLET_INCLUDE_DIRS "${web}/include/bullet")
set(BULLET_LIBRARIES "${web}/lib/libBulletDynamics.a" "${web}/lib/libBulletCollision.a" "${web}/lib/libLinearMath.a")
set(CARPARK_STB_INCLUDE "${web}/include/stb")
# The game throws and catches (bad data files, a thread that cannot start): the browser's own
# exception handling, far smaller and faster than the emulated kind.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

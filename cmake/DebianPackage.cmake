# Installing the game and its Debian package (./package): the binary on the PATH in games/, its
# content in share/games/carpark (where the binary looks when no content is beside it), a desktop
# entry, an icon, a manual page and the package's documents. The font is the system's, from
# fonts-dejavu-core: the content holds links to it, never a copy.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)  # ./package builds the game; installing builds nothing
set(carpark_share share/games/carpark)
install(TARGETS carpark RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${carpark_share})
# Relative links (share/games/carpark/fonts -> share/fonts), so an unpacked tree links within itself.
install(CODE "
  set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${carpark_share}/fonts\")
  file(MAKE_DIRECTORY \"\${fonts}\")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    file(REMOVE \"\${fonts}/\${font}\")
    file(CREATE_LINK \"../../../fonts/truetype/dejavu/\${font}\" \"\${fonts}/\${font}\" SYMBOLIC)
  endforeach()")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/carpark.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/carpark.svg DESTINATION share/icons/hicolor/scalable/apps)
# Debian wants these compressed, without a time stamp inside.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
foreach(doc changelog carpark.6)
  execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${doc} OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
                                                              ${CMAKE_SOURCE_DIR}/packaging/carpark.6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/carpark.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/carpark)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME carpark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Car Park developers <carpark@example.org>" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car driving and parking game")
set(CPACK_PACKAGE_DESCRIPTION "Pick one of 30 levels and a car, drive it through a small car park without
hitting anything or leaving the lot, and hold each parking bay until its gauge
fills. Coins from bays, levels and pickups buy more cars and paint. Keyboard,
game controller or on-screen wheel and pedals.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # carpark_VERSION_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the linked libraries, from the binary
# What the binary does not link but uses: SDL opens the GL and GL ES libraries itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libgles2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

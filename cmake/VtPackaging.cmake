# Two Debian packages from one build: velvetrack (the game) and velvetrack-server (the web
# service). Their library dependencies come from the programs' links (dpkg-shlibdeps); only
# what the programs open by name is listed here. Built by scripts/package.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velvetrack)
set(CPACK_PACKAGE_VENDOR "The Velvetrack developers")
set(CPACK_PACKAGE_CONTACT "${VT_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME velvetrack)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The interface text is drawn with these fonts, opened by file name.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_COMPONENT_GAME_DESCRIPTION "3D endless lane runner
Run down a streamed railway through a toy city at golden hour, three to five
lanes wide, with stations, tunnels, bridges and crossroads; change lane, jump
and roll with the arrow keys or swipes. Engine, art and sound are the game's
own.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velvetrack-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# The maintainer script creates the service's user with adduser.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${VT_SERVER_CONTROL_FILES})
set(CPACK_COMPONENT_SERVER_DESCRIPTION "web service of the Velvetrack lane runner
Serves the game's boards, daily missions and challenges, avatar pictures and
track package over HTTP, storing in SQLite or PostgreSQL. Runs under systemd as
its own user, behind a reverse proxy (an nginx sample is included).")

include(CPack)

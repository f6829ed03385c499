# The Debian package (make package): what it is called, who keeps it, what it needs.
set(BEADLORE_HOMEPAGE "https://github.com/beadlore/beadlore"
    CACHE STRING "The project's web address, for the package and the software centre")
set(BEADLORE_SCREENSHOT_URL "${BEADLORE_HOMEPAGE}/raw/main/docs/trained.png"
    CACHE STRING "Where the software centre fetches the screenshot")
set(BEADLORE_MAINTAINER "The Beadlore developers <beadlore@example.org>"
    CACHE STRING "The package's maintainer: a name and an e-mail address")
set(BEADLORE_APPSTREAM_ID io.github.beadlore.beadlore) # lower case, as AppStream asks
set(BEADLORE_RELEASE_DATE 2026-12-22) # of this version: the manual pages, changelog, metadata

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME beadlore)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matchbox machine that learns tic-tac-toe")
# Lines under 80 columns, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Beadlore shows machine learning by trial and error on tic-tac-toe. A matchbox"
  "machine in the manner of the 1961 MENACE keeps a box of beads for each of the"
  "304 board positions it can meet and draws its moves at random, weighted by the"
  "bead counts; after every game it gains or loses beads. Play against it, or let"
  "it train for thousands of games against a scripted opponent of five strengths,"
  "and watch the boxes, the statistics, a learning curve and a replayable history"
  "of the games. The package also holds beadlore-train, which plays the same games"
  "without a window, for experiments.")
set(CPACK_PACKAGE_CONTACT "${BEADLORE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BEADLORE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BEADLORE_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # beadlore_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries the programs link, as dpkg-shlibdeps finds them
# And the fonts the window puts in for the layout's Windows families: without them a caption
# such as "Start  a manual game" no longer fits its button.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-comic-neue, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)               # the build keeps its debug information; the package does not
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageGames.cmake)
set(CPACK_BEADLORE_STRIP "${CMAKE_STRIP}")
set(CPACK_BEADLORE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)
include(CPack)

# Run by CPack on the staged files before it packs them: Debian keeps the programs of a
# package in section games in /usr/games, where a plain cmake --install keeps them in bin.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(RENAME "${usr}/bin" "${usr}/games")

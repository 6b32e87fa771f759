# Run by CPack on the staged files, before the Debian package is made from them: Debian keeps a
# game's binary in /usr/games. The data stays in /usr/share/rodaz, which is as far from
# /usr/games as from /usr/bin, so the binary finds it the same way.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${usr}/bin/rodaz")
  message(FATAL_ERROR "no staged ${usr}/bin/rodaz to move to /usr/games")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/rodaz" "${usr}/games/rodaz")
file(REMOVE_RECURSE "${usr}/bin")

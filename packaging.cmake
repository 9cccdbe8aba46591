# A Debian package of the installed tree: `cpack -G DEB` in a build folder.
set(CPACK_PACKAGE_NAME sharetide)
set(CPACK_PACKAGE_VENDOR "The Sharetide developers")
set(CPACK_PACKAGE_CONTACT "The Sharetide developers <sharetide@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep the history of a mutual-fund account")
# One string: a list here would reach the control file with ";" between its
# parts. CPack indents the lines after the summary.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sharetide keeps the history of one mutual-fund account per file:\n"
  "purchases, sales, distributions paid in cash or reinvested, and share\n"
  "prices. It shows a ledger with the running shares and value,\n"
  "statistics, two graphs, the rate the account has really earned and a\n"
  "projection of a savings plan. A command-line report tool gives the same\n"
  "figures as text.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link, found by dpkg-shlibdeps (on Debian 12
# they carry Qt's window-system and SVG plugins too); the font that stands in
# for the one the windows are laid out for; and a proportional sans face for
# Qt's own dialogs and the help viewer, which otherwise fall back to a
# monospaced one on a system with the Liberation fonts alone.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
include(CPack)

# A Debian package of the installed tree: `cpack -G DEB` in a build folder.
set(CPACK_PACKAGE_NAME sharetide)
set(CPACK_PACKAGE_VENDOR "The Sharetide developers")
set(CPACK_PACKAGE_CONTACT "The Sharetide developers <sharetide@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep the history of a mutual-fund account")
set(CPACK_PACKAGE_DESCRIPTION
  "Sharetide keeps the history of one mutual-fund account per file: purchases, sales, distributions\n"
  "paid in cash or reinvested, and share prices. It shows a ledger with the running shares and\n"
  "value, statistics, two graphs, the rate the account has really earned and a projection of a\n"
  "savings plan. A command-line report tool gives the same figures as text.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link, found by dpkg-shlibdeps (on Debian 12
# they carry Qt's window-system and SVG plugins too), and the font that
# stands in for the one the windows are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
include(CPack)

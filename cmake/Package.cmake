# `make package` (the `package` target): a Debian package of everything `cmake --install`
# installs, under /usr. Its dependencies are read from the installed programs (dpkg-shlibdeps),
# plus what the editor loads at run time without linking it: Qt's window-system plugins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME beatdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "BeatDesk")
set(CPACK_PACKAGE_CONTACT "${BEATDESK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BEATDESK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BEATDESK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line is the synopsis; CPack indents the others and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "note chart editor for the Tarvo rhythm game
BeatDesk edits the note charts of Tarvo, a seven-key falling-note rhythm game
with keysounds: notes, long notes, tempo changes and shortened cells in three
levels, the WAV and OGG/MP3 samples the notes trigger, playback against the
clock and a difficulty rating. Charts are saved as .tvn files with their .tvm
sound library beside them; older .kmn charts and .ksl libraries can be read.

The package holds the editor, beatdesk-cli (the chart tools for scripts and
batch work, JSON output), the default skin and a demo chart.")
include(CPack)

# make package: a Debian package of the installed program (quillpost,
# quillpost-batch, xbase, the shipped data, help pages, desktop entry, icon
# and man pages). Installed under /usr, the program keeps its own data in
# ~/.local/share/quillpost and reads what it ships from /usr/share/quillpost.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillpost)
set(CPACK_PACKAGE_VENDOR "Quillpost developers")
set(CPACK_PACKAGE_CONTACT "Quillpost developers <quillpost@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Mailing-list manager: address files, labels, envelopes, letters and reports")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillpost keeps mailing lists in xBase address files that you edit, search,\n\
filter and tag, and prints mailing labels, envelopes with postal barcodes,\n\
merged form letters and reports from them. quillpost-batch runs the same\n\
print runs, imports and exports from the command line; xbase checks and dumps\n\
the address files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Shared libraries (Qt 6, hunspell, libwmf, librsvg, CUPS, zint ...) are
# found by dpkg-shlibdeps from the binaries themselves; the rest are data the
# program reads at run time: the English dictionary the spelling checker
# starts from, the fonts designs name (Arial and Times metrics, the symbol
# fonts) and the fonts the metafile renderer draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "hunspell-en-us, fonts-liberation2, fonts-symbola, fonts-lohit-deva, fonts-wine, fonts-urw-base35")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/build-fuzz/;/\\\\.git/")
include(CPack)

# I pacchetti per il laboratorio, dalle stesse regole d'installazione:
#   cpack -G DEB   in una build Release per Linux  -> puntatori_<versione>_amd64.deb
#   cpack -G ZIP   nella build per Windows         -> puntatori-<versione>-win64.zip

set(CPACK_PACKAGE_NAME puntatori)
set(CPACK_PACKAGE_VENDOR "I.T.I.S. Corvandi")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lezione da terminale sulle variabili puntatore")
set(CPACK_PACKAGE_DESCRIPTION
  "Una lezione per il corso serale di informatica, in sette schermate: una\n"
  "variabile intera e tre puntatori con un livello di indirezione in più\n"
  "ciascuno, i loro indirizzi, la catena dei puntatori e la variabile letta\n"
  "con uno, due e tre asterischi. Un tasto per schermata.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# I programmi nei pacchetti senza simboli di debug.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "puntatori-${PROJECT_VERSION}-win64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Il nome che Debian si aspetta: puntatori_<versione>_<architettura>.deb
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PUNTATORI_MANUTENTORE}")
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Le dipendenze le calcola dpkg-shlibdeps dal programma stesso.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)

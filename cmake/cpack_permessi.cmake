# Gira dentro cpack, dopo l'installazione nella cartella di lavoro e prima
# del pacchetto: le cartelle create con la umask di chi compila (077, 002)
# tornano 0755, i file restano come li ha messi l'installazione.
file(GLOB_RECURSE cartelle LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(voce "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" ${cartelle})
  if(IS_DIRECTORY "${voce}" AND NOT IS_SYMLINK "${voce}")
    file(CHMOD "${voce}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

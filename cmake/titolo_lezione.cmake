# Il titolo di una lezione: le sue prime due righe scritte, gli spazi
# ridotti a uno, unite da una lineetta (come la dispensa stampata). Se il
# lettore della vista l'ha già letto (LETTO, un file che c'è solo se la
# lezione lo scrive con sole stringhe prima della prima pausa), è quello;
# se no si legge facendo girare la lezione compilata per questa macchina
# con la console finta delle trascrizioni, senza tasti. Se non si compila
# qui o non scrive nulla, il titolo è il nome del programma.
# cmake -DCOMPILATORE=c++ -DLEZIONE=... -DSORGENTI=... -DCARTELLA=... -DPROGRAMMA=...
#   [-DLETTO=titolo_letto.txt] -P titolo_lezione.cmake  -> CARTELLA/titolo.txt
file(MAKE_DIRECTORY ${CARTELLA})
set(titolo "")
get_filename_component(accanto ${LEZIONE} DIRECTORY)
if(LETTO AND EXISTS ${LETTO})
  file(READ ${LETTO} titolo)
elseif(COMPILATORE)
  # Una lezione in C si compila in C (-x c), la console finta in C++.
  set(lezione ${LEZIONE})
  if(LEZIONE MATCHES "\\.c$")
    set(lezione ${CARTELLA}/registro_lezione.o)
    execute_process(COMMAND ${COMPILATORE} -x c -std=gnu17 -w -I${SORGENTI}/src -iquote ${accanto}
        -c ${LEZIONE} -o ${lezione} OUTPUT_QUIET ERROR_QUIET)
  endif()
  execute_process(COMMAND ${COMPILATORE} -std=c++17 -w -I${SORGENTI}/src -iquote ${accanto}
      ${lezione} ${SORGENTI}/tests/console_registro.cpp ${SORGENTI}/src/uscita.cpp
      -o ${CARTELLA}/registro
    RESULT_VARIABLE compilata OUTPUT_QUIET ERROR_QUIET)
  if(compilata EQUAL 0)
    execute_process(COMMAND ${CARTELLA}/registro INPUT_FILE /dev/null OUTPUT_VARIABLE scritto
      ERROR_QUIET TIMEOUT 10)
    string(FIND "${scritto}" "<pause>" pausa)
    if(NOT pausa EQUAL -1)
      string(SUBSTRING "${scritto}" 0 ${pausa} scritto)
    endif()
    string(REPLACE "<cls>" "" scritto "${scritto}")
    # Le righe: il ; che per CMake separa una lista si mette da parte.
    string(ASCII 1 punto_e_virgola)
    string(REPLACE ";" "${punto_e_virgola}" scritto "${scritto}")
    string(REPLACE "\n" ";" righe "${scritto}")
    set(prime "")
    foreach(riga ${righe})
      string(REGEX REPLACE "[ \t\r]+" " " riga "${riga}")
      string(STRIP "${riga}" riga)
      list(LENGTH prime quante)
      if(NOT riga STREQUAL "" AND quante LESS 2)
        list(APPEND prime "${riga}")
      endif()
    endforeach()
    list(JOIN prime " — " titolo)
    string(REPLACE "${punto_e_virgola}" ";" titolo "${titolo}")
  endif()
endif()
if(titolo STREQUAL "")
  set(titolo ${PROGRAMMA})
endif()
file(WRITE ${CARTELLA}/titolo.txt "${titolo}")

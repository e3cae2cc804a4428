# Compila la lezione di un insegnante. Prima controlla che il testo sia in
# UTF-8, come lo scrivono il terminale e la pagina; poi, se il compilatore
# la rifiuta perché una sua funzione ha il nome di una della libreria di C,
# lo dice con parole da insegnante, oltre al messaggio del compilatore.
# cmake -DLEZIONE=<file> -DCOMPILATA=<file compilato> -P compila_lezione.cmake --
#   <compilatore> <argomenti...>
# (COMPILATA è la lezione stessa o, per la pagina, la sua copia annotata;
# gli altri file del bersaglio si compilano e basta.)

cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/comando_dopo.cmake)

# I file di ripiego stanno nella cartella di build della lezione.
list(GET COMPILATA 0 COMPILATA)
if(ROTTA)
  get_filename_component(cartella ${ROTTA} DIRECTORY)
else()
  get_filename_component(cartella ${COMPILATA} DIRECTORY)
endif()

# Il comando con un altro file al posto della lezione. Senza l'intestazione
# precompilata della copia annotata (-Xclang -include-pch -Xclang file, e
# -include): l'altro file si compila com'è, con le sue.
function(compila_al_posto file risultato)
  set(altro "")
  list(LENGTH comando quante)
  set(i 0)
  while(i LESS quante)
    list(GET comando ${i} parola)
    math(EXPR dopo "${i} + 1")
    set(seguente "")
    if(dopo LESS quante)
      list(GET comando ${dopo} seguente)
    endif()
    if(parola STREQUAL "-Xclang" AND (seguente STREQUAL "-include-pch" OR seguente STREQUAL "-include"))
      math(EXPR i "${i} + 4")
      continue()
    endif()
    if(parola STREQUAL COMPILATA)
      list(APPEND altro ${file})
    else()
      list(APPEND altro "${parola}")
    endif()
    set(i ${dopo})
  endwhile()
  execute_process(COMMAND ${altro} RESULT_VARIABLE stato ERROR_VARIABLE errori_altro)
  set(${risultato} ${stato} PARENT_SCOPE)
  set(errori_altro "${errori_altro}" PARENT_SCOPE)
endfunction()

# Al posto della lezione rotta: un programma che scrive perché (e, per la
# pagina, le tabelle vuote della vista); il segno per la fine della build.
function(lezione_rotta riga)
  file(WRITE ${ROTTA} "${riga}\n")
  set(testo "${riga}")
  foreach(carattere "\\" "\"" "?")
    string(REPLACE "${carattere}" "\\${carattere}" testo "${testo}")
  endforeach()
  # In C e in C++, come la lezione.
  set(sostituto "#include <stdio.h>\n")
  if(DATI)
    string(APPEND sostituto "#include \"senza_vista.cpp\"\n")
  endif()
  string(APPEND sostituto "int main(void)\n{\n    fputs(\"${testo}\\n\", stderr);\n    return 1;\n}\n")
  get_filename_component(estensione ${COMPILATA} LAST_EXT)
  file(WRITE ${cartella}/lezione_rotta${estensione} "${sostituto}")
  compila_al_posto(${cartella}/lezione_rotta${estensione} sostituita)
  if(NOT sostituita EQUAL 0)
    message("${errori_altro}")
    message(FATAL_ERROR "${riga}")
  endif()
  message("${riga}")
endfunction()

# UTF-8, solo quando si compila la lezione: tolte le sequenze valide, non
# resta nessun byte oltre 127.
if(COMPILATA IN_LIST comando)
  foreach(n 128 191 194 223 224 239 240 244 255)
    string(ASCII ${n} b${n})
  endforeach()
  set(seguito "[${b128}-${b191}]")
  set(valide "[${b194}-${b223}]${seguito}|[${b224}-${b239}]${seguito}${seguito}|[${b240}-${b244}]${seguito}${seguito}${seguito}")
  file(READ "${LEZIONE}" testo)
  string(REGEX REPLACE "${valide}" "" resto "${testo}")
  string(REGEX MATCH "^[^${b128}-${b255}]*" buono "${resto}")
  string(LENGTH "${buono}" lunghezza_buona)
  string(LENGTH "${resto}" lunghezza)
  if(NOT lunghezza_buona EQUAL lunghezza)
    string(REGEX REPLACE "[^\n]" "" a_capo "${buono}")
    string(LENGTH "${a_capo}" riga)
    math(EXPR riga "${riga} + 1")
    string(CONCAT testo "${LEZIONE}:${riga}: la lezione non è scritta in UTF-8 (forse in Latin-1 "
      "o Windows-1252, con le lettere accentate di un vecchio editor): al terminale e nella "
      "pagina le lettere accentate uscirebbero sbagliate. Salvarla in UTF-8 (nel Blocco note: "
      "\"Salva con nome\", codifica UTF-8) e ricompilare.")
    if(NOT ROTTA)
      message(FATAL_ERROR "${testo}")
    endif()
    lezione_rotta("${testo}")
    return()
  endif()
endif()

execute_process(COMMAND ${comando} RESULT_VARIABLE stato ERROR_VARIABLE errori)
# void main() in C: gcc lo accetta con un avviso ("return type of 'main' is
# not 'int'"); prima dell'avviso, che cosa vuol dire.
string(REGEX MATCH "([^\n]*):([0-9]+):[0-9]+: warning: return type of [^ ]*main[^ ]* is not [^ ]*int"
  main_in_c "${errori}")
set(dove_main "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
if(main_in_c AND LEZIONE MATCHES "\\.c$")
  message("${dove_main}: avviso: void main() si compila, ma per lo "
    "standard del C main restituisce un int: meglio int main(void), con return 0; alla fine. "
    "Il compilatore lo dice così:")
endif()
if(errori)
  message("${errori}")
endif()
if(stato EQUAL 0 OR NOT COMPILATA IN_LIST comando)
  if(stato EQUAL 0 AND ROTTA AND COMPILATA IN_LIST comando)
    file(REMOVE ${ROTTA})
  endif()
  if(NOT stato EQUAL 0)
    message(FATAL_ERROR "Non si compila: gli errori sono qui sopra.")
  endif()
  return()
endif()


# La pagina: se la copia annotata non si compila ma la lezione sì, la
# pagina si fa con la lezione com'è, senza la vista, e lo dice.
if(DATI AND NOT COMPILATA STREQUAL LEZIONE)
  # Una lezione in C, nella sua copia in C++ senza annotazioni.
  set(com_e ${LEZIONE})
  get_filename_component(nome_copia ${COMPILATA} NAME_WE)
  if(LEZIONE MATCHES "\\.c$" AND EXISTS ${cartella}/${nome_copia}_adattata.cpp)
    set(com_e ${cartella}/${nome_copia}_adattata.cpp)
  endif()
  file(WRITE ${cartella}/senza_vista_di_riserva.cpp
    "#include \"${com_e}\"\n#include \"senza_vista.cpp\"\n")
  compila_al_posto(${cartella}/senza_vista_di_riserva.cpp com_era)
  if(com_era EQUAL 0)
    string(REGEX MATCH "[^\n]*error: [^\n]*" primo "${errori}")
    # La tabella vuota (lettore/vuota.json), con la nota che lo dice.
    get_filename_component(lettore ${CMAKE_CURRENT_LIST_DIR}/../lettore ABSOLUTE)
    file(READ ${lettore}/vuota.json vuota)
    string(JSON nota SET "{}" riga 0)
    string(CONCAT testo "la vista non è disegnata per questa lezione: la sua copia annotata "
      "non si compila (${primo}); la lezione gira com'è")
    string(REPLACE "\\" "\\\\" testo "${testo}")
    string(REPLACE "\"" "\\\"" testo "${testo}")
    string(JSON nota SET "${nota}" testo "\"${testo}\"")
    string(JSON vuota SET "${vuota}" note "[${nota}]")
    file(WRITE ${DATI} "${vuota}\n")
    message("${LEZIONE}: la pagina è fatta senza la vista accanto al terminale: la copia che "
      "la annota non si compila (gli errori sono qui sopra), la lezione com'è sì.")
    if(ROTTA)
      file(REMOVE ${ROTTA})
    endif()
    return()
  endif()
  # Non si compila neanche com'è: gli errori da dire sono quelli della
  # lezione dell'insegnante.
  set(errori "${errori_altro}")
endif()

# Il compilatore di GNU lo dice così: "ambiguates built-in declaration
# 'void* __builtin_alloca(...)'" (alloca è una macro della libreria di C).
string(REGEX MATCHALL "[^\n]*:[0-9]+:[0-9]+: [^\n]*ambiguates built-in declaration[^\n]*" scontri "${errori}")
set(spiegazione "")
foreach(scontro ${scontri})
  string(REGEX MATCH "^(.*):([0-9]+):[0-9]+: .*__builtin_([A-Za-z0-9_]+)" trovato "${scontro}")
  if(trovato)
    string(CONCAT spiegazione "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}: la lezione dichiara una sua funzione "
      "${CMAKE_MATCH_3}, ma ${CMAKE_MATCH_3} è già il nome di una funzione della libreria "
      "di C, e il compilatore non le distingue. Rinominare la funzione della lezione, "
      "per esempio in ${CMAKE_MATCH_3}_lezione, dove la si dichiara e dove la si chiama.")
    message("${spiegazione}")
  endif()
endforeach()
# void main(): g++ dice "'::main' must return 'int'", clang "'main' must
# return 'int'". Un vecchio compilatore lo lasciava passare; il C++ no.
string(REGEX MATCH "([^\n]*):([0-9]+):[0-9]+: error: [^ ]*main[^ ]* must return [^ ]*int" void_main
  "${errori}")
if(void_main)
  string(CONCAT spiegazione "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}: in C++ main restituisce un int: "
    "scrivere int main() al posto di void main() (qualche vecchio compilatore lo lasciava "
    "passare, questo no; alla fine di main il return 0; si può anche lasciare fuori).")
  message("${spiegazione}")
endif()
# Le abitudini di altri ambienti: conio.h (Turbo C, Dev-C++), stdafx.h e
# _tmain (Visual Studio). Qui non ci sono: si dice che cosa scrivere.
string(REGEX MATCH "([^\n]*):([0-9]+):[0-9]+: fatal error: '?(conio\\.h|stdafx\\.h)" altrove
  "${errori}")
if(altrove)
  if(CMAKE_MATCH_3 STREQUAL "conio.h")
    set(consiglio "conio.h c'è solo con alcuni compilatori di Windows (Turbo C, Dev-C++): "
      "togliere #include <conio.h>, e al posto di getch() scrivere comando_console(\"pause\"), "
      "al posto di clrscr() comando_console(\"cls\") (con #include \"console.h\")")
  else()
    set(consiglio "stdafx.h è dei progetti di Visual Studio: togliere #include \"stdafx.h\", "
      "e scrivere int main() al posto di _tmain")
  endif()
  string(CONCAT spiegazione "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}: " ${consiglio} ".")
  message("${spiegazione}")
endif()
if(NOT ROTTA)
  message(FATAL_ERROR "La lezione non si compila: gli errori sono qui sopra.")
endif()

# Una lezione rotta non ferma le altre: al suo posto si compila un
# programma che dice che cosa non va; la build finisce le altre, poi fallisce
# nominandola (cmake/controlla_lezioni.cmake).
string(REGEX MATCH "([^\n]*):([0-9]+):[0-9]+: (fatal )?error: ([^\n]*)" primo "${errori}")
if(primo)
  set(dove "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  set(detto "${CMAKE_MATCH_4}")
else()
  set(dove "${LEZIONE}")
  string(REGEX MATCH "[^\n]*error[^\n]*" detto "${errori}")
endif()
set(riga "${dove}: la lezione non si compila. Il compilatore dice: ${detto}")
if(spiegazione)
  set(riga "${spiegazione} Il compilatore dice: ${detto}")
endif()
lezione_rotta("${riga}")
